/*
 * Parses and checks the arguments of each senki-export command and turns every failure into an
 * exit status. A command builds a CommandLine, adds its options to parser(), calls parse once, and
 * only then reads values through path, number, decimal, record or output. Each of those prints its
 * own usage error and returns nothing on bad input. openWar reads the names file and then the
 * save's history. The free functions report failures and written files, and start the offscreen
 * application that pictures need.
 */
#include "cli/command_line.h"

#include "cli/interrupts.h"
#include "cli/nearest_name.h"
#include "export/input_guard.h"
#include "history/history_loader.h"
#include "history/record_text.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace senki::cli {

namespace {

// Undoes the Latin-1 reading of the arguments: each character becomes the byte it stood for, so a
// file name that is not UTF-8 reaches the file system unchanged.
std::string bytesOf(const QString& argument)
{
    return argument.toLatin1().toStdString();
}

}  // namespace

// With the default of -1, the max makes mostPositionals_ equal positionals_, so exactly that many
// are taken; (1, 3) takes one to three.
CommandLine::CommandLine(QString synopsis, int positionals, int mostPositionals)
    : synopsis_(std::move(synopsis)),
      positionals_(positionals),
      mostPositionals_(std::max(positionals, mostPositionals))
{
    // A single-dash word such as -json is read as --json, not as the letters j, s, o and n.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser_.addOption({{QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help.")});
}

std::optional<int> CommandLine::parse(const Arguments& arguments)
{
    // Every command shows the owners as the player named them, after its own options.
    parser_.addOption({kNamesOption,
                       QStringLiteral("The names file: the player's names and colours of the owners, and the names "
                                      "of the chart's values."),
                       QStringLiteral("FILE")});
    // QCommandLineParser takes the first item as the program's name, so one is put before the
    // arguments.
    if (!parser_.parse(QStringList{QStringLiteral("senki-export")} + arguments))
        return usageError(unknownOptionMessage());
    // Help is checked before the count of positionals, so --help with no SAVE prints the help
    // instead of a missing-argument error.
    if (parser_.isSet(QStringLiteral("help"))) {
        printHelp();
        return kSucceeded;
    }
    const qsizetype given = parser_.positionalArguments().size();
    if (given < positionals_ || given > mostPositionals_)
        return usageError(given < positionals_ ? "missing arguments" : "too many arguments");
    return std::nullopt;
}

// The command's name is the third space-separated word of the synopsis: from "Usage: senki-export
// diff SAVE ..." it takes "diff".
int CommandLine::usageError(const std::string& message) const
{
    // One line that says what is wrong, and where the options are told.
    const QString command = synopsis_.section(QLatin1Char(' '), 2, 2);
    std::fprintf(stderr, "senki-export: %s\nSee `senki-export %s --help`.\n", message.c_str(), qPrintable(command));
    return kUsageError;
}

std::string CommandLine::unknownOptionMessage() const
{
    std::string message = parser_.errorText().toStdString();
    const QStringList unknown = parser_.unknownOptionNames();
    // A suggestion is made only for a single unknown option; with several, Qt's text is returned
    // as it is.
    if (unknown.size() != 1)
        return message;
    // The options as the help lists them.
    std::vector<std::string> known;
    // Every --name in the help text counts as known, including --help and --names, so an option
    // added to the parser can be suggested without more work.
    static const QRegularExpression optionName(QStringLiteral("--([a-z][a-z-]*)"));
    for (const QRegularExpressionMatch& match : optionName.globalMatch(parser_.helpText()))
        known.push_back(match.captured(1).toStdString());
    if (const std::optional<std::string> meant = nearestName(unknown.first().toStdString(), known))
        message += " Did you mean --" + *meant + "?";
    return message;
}

void CommandLine::printHelp() const
{
    std::fputs(helpText().toUtf8(), stdout);
}

QString CommandLine::helpText() const
{
    // Qt's text begins with a usage line of its own, which the synopsis replaces.
    const QString text = parser_.helpText();
    return synopsis_ + text.mid(text.indexOf(QLatin1Char('\n')));
}

std::filesystem::path CommandLine::path(const QString& option) const
{
    return bytesOf(parser_.value(option));
}

std::filesystem::path CommandLine::positionalPath(int index) const
{
    return bytesOf(parser_.positionalArguments().at(index));
}

std::optional<std::filesystem::path> CommandLine::output(const std::filesystem::path& save) const
{
    const std::filesystem::path output = path(kOutputOption);
    // An option given with an empty value is treated the same as a missing one.
    if (!isSet(kOutputOption) || output.empty()) {
        usageError("-o needs the name of the file to write");
        return std::nullopt;
    }
    const std::filesystem::path names = isSet(kNamesOption) ? path(kNamesOption) : std::filesystem::path();
    if (Result<> other = checkNotAnInput(output, {{save, "the save"}, {names, "the names file"}}); !other) {
        usageError(other.error().message);
        return std::nullopt;
    }
    return output;
}

std::string CommandLine::text(const QString& option) const
{
    return bytesOf(parser_.value(option));
}

std::optional<std::int64_t> CommandLine::number(const QString& option, std::int64_t low, std::int64_t high) const
{
    bool ok = false;
    // A text that is not a whole number, or is beyond qlonglong, leaves ok false; with low 1 and
    // high 8, "9" gives: --scale takes a whole number from 1 to 8, not "9".
    const qlonglong value = parser_.value(option).toLongLong(&ok);
    if (!ok || value < low || value > high) {
        usageError("--" + option.toStdString() + " takes a whole number from " + std::to_string(low) + " to " +
                   std::to_string(high) + ", not \"" + text(option) + "\"");
        return std::nullopt;
    }
    return value;
}

std::optional<double> CommandLine::decimal(const QString& option, double low, double high) const
{
    bool ok = false;
    const double value = parser_.value(option).toDouble(&ok);
    // isfinite turns away NaN, which would pass both range tests because every comparison with it
    // is false.
    if (!ok || !std::isfinite(value) || value < low || value > high) {
        char range[64];
        std::snprintf(range, sizeof range, "%g to %g", low, high);
        usageError("--" + option.toStdString() + " takes a number from " + range + ", not \"" + text(option) + "\"");
        return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> CommandLine::record(const QString& option, const HistoryStore& history) const
{
    // Numbers and half months are checked against the last record's index; the parser's message
    // follows the option's name.
    const Result<std::int32_t> parsed = parseRecord(text(option), history.lastIndex());
    if (!parsed) {
        usageError("--" + option.toStdString() + ": " + parsed.error().message);
        return std::nullopt;
    }
    return *parsed;
}

int reportFailure(const std::string& message)
{
    std::fprintf(stderr, "senki-export: %s\n", message.c_str());
    return kFailed;
}

int failureStatus(const Error& error)
{
    // A stop signal prints nothing and gives interruptedExitCode(); any other error is told and
    // gives kFailed.
    return error.cancelled ? interruptedExitCode() : reportFailure(error.message);
}

void reportWritten(const std::filesystem::path& output, std::FILE* stream)
{
    std::error_code error;
    // The error_code form does not throw, so a file that cannot be measured is still reported,
    // only without a size.
    const auto bytes = std::filesystem::file_size(output, error);
    if (error)
        std::fprintf(stream, "%s: written\n", output.c_str());  // and taken away already
    else
        std::fprintf(stream, "%s: %lld bytes\n", output.c_str(), static_cast<long long>(bytes));
}

Result<HistoryStore> readSaveHistory(const std::filesystem::path& path)
{
    Result<SaveFileContents> contents = readSaveFile(path);
    if (!contents)
        return fail(contents.error());
    // A readable save without a history area fails, with its path before the message.
    if (!contents->hasHistory())
        return fail(path.native() + ": " + kNoHistoryMessage);
    HistoryStore history;
    history.replace(std::move(contents->historyArea));
    return history;
}

std::optional<OwnerLook> CommandLine::ownerLook(int& status) const
{
    // Without --names the default look is used and status is left alone; status is set only on
    // failure.
    if (!isSet(kNamesOption))
        return OwnerLook();
    Result<OwnerNames> names = loadOwnerNames(path(kNamesOption));
    if (!names) {
        status = reportFailure(names.error().message);
        return std::nullopt;
    }
    return OwnerLook(std::move(*names));
}

std::optional<CommandWar> CommandLine::openWar(const std::filesystem::path& save, int& status) const
{
    // The names file is read before the save is opened, so a bad names file fails first.
    std::optional<OwnerLook> look = ownerLook(status);
    if (!look)
        return std::nullopt;
    Result<HistoryStore> history = readSaveHistory(save);
    // A stop signal during the read outranks its result, so an interrupted read exits with the
    // interrupted status even when it also failed.
    if (interruption()) {
        status = interruptedExitCode();
        return std::nullopt;
    }
    if (!history) {
        status = reportFailure(history.error().message);
        return std::nullopt;
    }
    return CommandWar{std::move(*history), std::move(*look)};
}

std::unique_ptr<QGuiApplication> startGuiApplication()
{
    if (QGuiApplication::instance())
        return nullptr;
    // Only an empty or unset QT_QPA_PLATFORM is set to offscreen, so a platform the user chose is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application keeps these for its whole life.
    static int argc = 1;
    static char name[] = "senki-export";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace senki::cli
