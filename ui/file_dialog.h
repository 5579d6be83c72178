#pragma once
// One of the window's file dialogs: its settings and the last name chosen in
// it, which it offers again the next time.

#include "ui/dialogs.h"

#include <cstdint>
#include <filesystem>

namespace senki {

class FileDialog {
public:
    explicit FileDialog(FileDialogSettings::Kind kind) { settings.kind = kind; }

    // Shows the dialog; true with fileName() set when a name was chosen.
    bool execute(Dialogs& dialogs, QWidget* owner);
    // An export's dialog: starts in the folder of the last export, and
    // remembers the folder of the file chosen.
    bool executeForExport(Dialogs& dialogs, QWidget* owner);
    const QString& fileName() const { return fileName_; }
    // The name the dialog offers: the last one chosen, its extension changed
    // to the default one when the filter does not take it, so that a name of
    // another kind of file is never offered.
    QString offeredName() const;
    // The name chosen as the system spells it, byte for byte.
    std::filesystem::path path() const;
    void setFileName(const QString& fileName) { fileName_ = fileName; }
    // Offers `name` (a file's name without its folder) in the folder of the
    // last name chosen, or in the dialog's starting folder before any.
    void suggest(const QString& name);
    // Offers an export of records first..last of the open save `save` (one
    // record when they are the same), named by the save and the dates.
    void suggestExport(const std::filesystem::path& save, std::int32_t first, std::int32_t last);

    FileDialogSettings settings;

private:
    QString fileName_;
};

}  // namespace senki
