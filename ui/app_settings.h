#pragma once
// What the viewer remembers between runs, kept by QSettings in the user's
// configuration folder (written by Qt through a temporary file and a rename).

#include "export/movie_request.h"
#include "export/war_page.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace senki {

// The choices of the last movie shared, without its file; the defaults
// before any, at the scale that keeps the map's borders sharp.
MovieRequest rememberedShareMovie();
void rememberShareMovie(const MovieRequest& request);

// The choices of the last war page, the same way.
WarPageOptions rememberedWarPage();
void rememberWarPage(const WarPageOptions& options);

// The folders where the file dialogs start: the one of the last save opened,
// and the one of the last export.
enum class FolderRole { Saves, Exports };
// The folder last used for `role` while it exists, else the user's documents
// folder (their home when there is none); never the program's own folder.
QString startingFolder(FolderRole role);
void rememberFolderOf(FolderRole role, const QString& file);

// "最近使ったファイル": the saves opened last, the latest first.
inline constexpr int kRecentFileCount = 8;
QStringList recentFiles();
void addRecentFile(const QString& file);
void removeRecentFile(const QString& file);

// The names in use with a save: the names file in use (empty for none) and
// the names themselves as a names file holds them, so that a save opened
// again has them even when their file has gone.
struct RememberedNames {
    QString file;
    QByteArray text;
};
RememberedNames rememberedNames(const QString& save);
void rememberNames(const QString& save, const RememberedNames& names);

// The record last shown of each of the saves shown last, so that a save
// opened again can offer it; the save shown longest ago is forgotten first.
inline constexpr int kRememberedSaves = 50;
std::optional<std::int32_t> rememberedRecord(const QString& save);
void rememberRecord(const QString& save, std::int32_t record);

// The window's place and size (QWidget::saveGeometry) and the view shown.
struct WindowLayout {
    QByteArray geometry;  // empty before the window was ever closed
    QString view;         // the object name of the view's command; empty for the map
    bool highlightChanges = false;
};
WindowLayout rememberedWindowLayout();
void rememberWindowLayout(const WindowLayout& layout);

}  // namespace senki
