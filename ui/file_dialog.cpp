#include "ui/file_dialog.h"

#include "ui/app_settings.h"

#include <QFile>

namespace senki {

bool FileDialog::execute(Dialogs& dialogs, QWidget* owner)
{
    const QString chosen = dialogs.chooseFile(owner, settings, fileName_);
    if (chosen.isEmpty())
        return false;
    fileName_ = chosen;
    return true;
}

bool FileDialog::executeForExport(Dialogs& dialogs, QWidget* owner)
{
    settings.initialDir = startingFolder(FolderRole::Exports);
    if (!execute(dialogs, owner))
        return false;
    rememberFolderOf(FolderRole::Exports, fileName_);
    return true;
}

std::filesystem::path FileDialog::path() const
{
    return QFile::encodeName(fileName_).toStdString();
}

}  // namespace senki
