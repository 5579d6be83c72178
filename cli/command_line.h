#pragma once
// What every command of senki-export shares: its options parsed with
// QCommandLineParser, usage errors (exit 2) told apart from failed jobs
// (exit 1), numbers checked for range and overflow, and names kept byte for
// byte as they were given.

#include "base/error.h"
#include "history/history_store.h"
#include "map/owner_look.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace senki::cli {

// What a command works on: the save's history and the owners as --names
// names and colours them.
struct CommandWar {
    HistoryStore history;
    OwnerLook look;
};

inline constexpr int kSucceeded = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsageError = 2;

// The arguments of a command, each byte a character (Latin-1), so that
// names that are not UTF-8 survive parsing unchanged.
using Arguments = QStringList;

// A command's parser with its synopsis; `parse` checks the options and that
// the number of positional arguments is right.
class CommandLine {
public:
    // The command takes `positionals` arguments, or up to `mostPositionals` when more.
    CommandLine(QString synopsis, int positionals, int mostPositionals = -1);
    QCommandLineParser& parser() { return parser_; }

    // The exit status when the command ends here: kUsageError after the
    // usage error, kSucceeded after printing the help asked for. Nothing
    // when the command goes on.
    std::optional<int> parse(const Arguments& arguments);
    // Prints "senki-export: message" and where the command's options are
    // told on standard error; returns kUsageError.
    int usageError(const std::string& message) const;

    bool isSet(const QString& option) const { return parser_.isSet(option); }
    // A file name exactly as given.
    std::filesystem::path path(const QString& option) const;
    std::filesystem::path positionalPath(int index) const;
    // The file named by -o for an export of `save`; nothing after the usage
    // error for a missing or empty name, or for a name that leads to `save`
    // or to the names file (checkNotAnInput).
    std::optional<std::filesystem::path> output(const std::filesystem::path& save) const;
    // A text as given, read as UTF-8.
    std::string text(const QString& option) const;
    // A whole number within [low, high]; nothing after printing the usage error.
    std::optional<std::int64_t> number(const QString& option, std::int64_t low, std::int64_t high) const;
    std::optional<double> decimal(const QString& option, double low, double high) const;
    // A record by number or half month; nothing after printing the usage error.
    std::optional<std::int32_t> record(const QString& option, const HistoryStore& history) const;
    // The owners as --names FILE names and colours them, as the game does
    // without it; nothing, with `status` set, after telling why the file
    // cannot be read.
    std::optional<OwnerLook> ownerLook(int& status) const;
    // The history of `save` with ownerLook(); nothing, with `status` set to
    // what the command returns (a stop signal came, or the failure was told),
    // when the command ends here.
    std::optional<CommandWar> openWar(const std::filesystem::path& save, int& status) const;

private:
    QString helpText() const;
    // Qt's words for options it does not know, with the option meant.
    std::string unknownOptionMessage() const;
    void printHelp() const;

    QCommandLineParser parser_;
    QString synopsis_;
    int positionals_;
    int mostPositionals_;
};

// The names of the options that several commands share.
inline const QString kOutputOption = QStringLiteral("output");
inline const QString kFromOption = QStringLiteral("from");
inline const QString kToOption = QStringLiteral("to");
inline const QString kScaleOption = QStringLiteral("scale");
inline const QString kTitleOption = QStringLiteral("title");
inline const QString kNamesOption = QStringLiteral("names");
inline const QString kFrontLinesOption = QStringLiteral("front-lines");

// Prints "senki-export: message" on standard error and returns kFailed.
int reportFailure(const std::string& message);
// What a command returns after `error`: 128 + the signal when a stop signal
// ended the job, otherwise kFailed after telling the failure.
int failureStatus(const Error& error);

// Says which file a command wrote and its size: "OUT: 840054 bytes".
void reportWritten(const std::filesystem::path& output, std::FILE* stream = stdout);

// The history of the save at `path`; a file without one is an error.
Result<HistoryStore> readSaveHistory(const std::filesystem::path& path);

// The application that the fonts of the date need, on the offscreen platform
// unless another one is asked for; no window is ever shown. Null when one is
// running already.
std::unique_ptr<QGuiApplication> startGuiApplication();

}  // namespace senki::cli
