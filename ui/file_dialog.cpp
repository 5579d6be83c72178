#include "ui/file_dialog.h"

namespace senki {

bool FileDialog::execute(Dialogs& dialogs, QWidget* owner)
{
    const QString chosen = dialogs.chooseFile(owner, settings, fileName_);
    if (chosen.isEmpty())
        return false;
    fileName_ = chosen;
    return true;
}

}  // namespace senki
