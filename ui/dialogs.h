#pragma once
// Every modal dialog and message box of the window goes through Dialogs:
// the program shows the real ones (QtDialogs), and tests answer them with a
// script of their own instead of a modal loop.

#include "codec/compression_options.h"
#include "export/movie_request.h"
#include "export/war_page.h"
#include "map/owner_names.h"

#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>

class QImage;
class QWidget;

namespace senki {

class HistoryStore;
class TerritoryPainter;
class WarSummary;

enum class MessageKind {
    Plain,    // no icon; the caller's caption
    Warning,  // caption "警告"
    Error,    // caption "エラー"
};

inline constexpr const char* kWarningCaption = "警告";
inline constexpr const char* kErrorCaption = "エラー";

struct FileDialogSettings {
    enum class Kind { Open, Save, Folder };
    Kind kind = Kind::Open;
    QString filter;                 // Qt's form: "description (*.ext)"
    QString defaultSuffix;          // appended to a name typed without one, e.g. "sav"
    QString initialDir;             // relative names count from the current directory
    QString title;                  // empty: the system's default title
    bool confirmOverwrite = false;  // a save dialog asks before an existing file is replaced
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A modal box with an OK button; returns when it is closed. Warning and
    // Error boxes carry their fixed captions whatever `caption` says.
    virtual void showMessage(QWidget* owner, MessageKind kind, const QString& caption, const QString& text) = 0;
    // A file dialog offering `offered`; the chosen path, or empty when cancelled.
    virtual QString chooseFile(QWidget* owner, const FileDialogSettings& settings, const QString& offered) = 0;
    // The choice of a codec and its settings for the movie at `movie`,
    // starting from `previous`; nothing when cancelled.
    virtual std::optional<CompressionOptions> chooseCompression(QWidget* owner, const std::filesystem::path& movie,
                                                                const CompressionOptions& previous) = 0;
    // A line of text asked for in a small box (`label` says what), starting
    // from `initial`; nothing when cancelled.
    virtual std::optional<QString> askText(QWidget* owner, const QString& title, const QString& label,
                                           const QString& initial) = 0;
    // The choices of a movie to share of `history` (whose changes `summary`
    // counts, and which `painter` paints as the window does), starting from
    // `previous`; nothing when cancelled. The file is chosen afterwards.
    virtual std::optional<MovieRequest> chooseShareMovie(QWidget* owner, const HistoryStore& history,
                                                         const WarSummary& summary, const TerritoryPainter& painter,
                                                         const MovieRequest& previous) = 0;
    // The choices of a war page of `history`, starting from `previous`;
    // nothing when cancelled. The file is chosen afterwards.
    virtual std::optional<WarPageOptions> chooseWarPage(QWidget* owner, const HistoryStore& history,
                                                        const WarPageOptions& previous) = 0;
    // A record of `history` chosen by its date or on a slider (`label` says
    // what for), starting from `initial`; nothing when cancelled.
    virtual std::optional<std::int32_t> chooseRecord(QWidget* owner, const HistoryStore& history, const QString& title,
                                                     const QString& label, std::int32_t initial) = 0;

    // The name and colour the player gives owner `code`, starting from
    // `current`; `gameColour` is the palette's colour of the code, nothing
    // for a code that paints none. Nothing when cancelled.
    virtual std::optional<OwnerNaming> chooseOwnerNaming(QWidget* owner, std::uint8_t code, const OwnerNaming& current,
                                                         std::optional<Rgb> gameColour) = 0;

    void showWarning(QWidget* owner, const QString& text) { showMessage(owner, MessageKind::Warning, {}, text); }
    void showError(QWidget* owner, const QString& text) { showMessage(owner, MessageKind::Error, {}, text); }
};

// The real dialogs and boxes, modal over their owner.
class QtDialogs : public Dialogs {
public:
    void showMessage(QWidget* owner, MessageKind kind, const QString& caption, const QString& text) override;
    QString chooseFile(QWidget* owner, const FileDialogSettings& settings, const QString& offered) override;
    std::optional<CompressionOptions> chooseCompression(QWidget* owner, const std::filesystem::path& movie,
                                                        const CompressionOptions& previous) override;
    std::optional<QString> askText(QWidget* owner, const QString& title, const QString& label,
                                   const QString& initial) override;
    std::optional<MovieRequest> chooseShareMovie(QWidget* owner, const HistoryStore& history, const WarSummary& summary,
                                                 const TerritoryPainter& painter,
                                                 const MovieRequest& previous) override;
    std::optional<WarPageOptions> chooseWarPage(QWidget* owner, const HistoryStore& history,
                                                const WarPageOptions& previous) override;
    std::optional<std::int32_t> chooseRecord(QWidget* owner, const HistoryStore& history, const QString& title,
                                             const QString& label, std::int32_t initial) override;
    std::optional<OwnerNaming> chooseOwnerNaming(QWidget* owner, std::uint8_t code, const OwnerNaming& current,
                                                 std::optional<Rgb> gameColour) override;
};

}  // namespace senki
