#pragma once
// The names the player gives the powers, in the window: File >
// "名前ファイルを開く..." and "名前ファイルを保存...", the legend's naming
// of an owner (saved into the names file in use), and the names remembered
// with each save, so that the next opening of the same campaign has them.
// The look it changes is the viewer's, which says so to what shows it.

#include "map/owner_look.h"
#include "ui/file_dialog.h"

#include <QObject>

class QWidget;

namespace senki {

class Dialogs;
class Viewer;

class NamesController : public QObject {
    Q_OBJECT
public:
    // Shows its dialogs and boxes over `window`, which owns it and `viewer`.
    NamesController(Dialogs& dialogs, QWidget* window, Viewer& viewer);

    // The save at `save` is open: its names as they were remembered with it
    // (read again from their file when it is there), the game's otherwise.
    void takeSave(const QString& save);
    // Makes the names file `file` the one in use; false, after telling why,
    // when it cannot be read, and nothing changes.
    bool useNamesFile(const QString& file);
    // The names file for the next save opened, in place of what that save
    // remembers (senki --names FILE before a save is open).
    void giveNamesFile(const QString& file) { given_ = file; }
    // The file in use; empty for none.
    const QString& namesFile() const { return namesFile_; }

    // The menu's commands and the legend's.
    void openNamesFile();
    void saveNamesFile();
    void nameOwner(std::uint8_t owner);

signals:
    // A names file was written, in words for the status bar.
    void saved(const QString& message);

private:
    // The viewer's look becomes `names`, remembered with the save.
    void take(OwnerNames names);
    // Writes the names into `file`; false after telling why not, and never
    // over the open save.
    bool write(const QString& file);

    Dialogs& dialogs_;
    QWidget* window_;
    Viewer& viewer_;
    QString save_;
    QString namesFile_;
    QString given_;
    FileDialog openDialog_{FileDialogSettings::Kind::Open};
    FileDialog saveDialog_{FileDialogSettings::Kind::Save};
};

}  // namespace senki
