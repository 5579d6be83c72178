#pragma once
// One of the window's file dialogs: its settings and the last name chosen in
// it, which it offers again the next time.

#include "ui/dialogs.h"

namespace senki {

class FileDialog {
public:
    explicit FileDialog(FileDialogSettings::Kind kind) { settings.kind = kind; }

    // Shows the dialog; true with FileName() set when a name was chosen.
    bool execute(Dialogs& dialogs, QWidget* owner);
    const QString& fileName() const { return fileName_; }
    void setFileName(const QString& fileName) { fileName_ = fileName; }

    FileDialogSettings settings;

private:
    QString fileName_;
};

}  // namespace senki
