/*
 * Refuses an export whose path leads to the save that is shown, after warning the user. While no
 * save is open, nothing is refused.
 */
#include "ui/open_save_guard.h"

#include "export/save_guard.h"
#include "ui/dialogs.h"

#include <QFile>

namespace senki {

bool outputIsOpenSave(Dialogs& dialogs, QWidget* owner, const std::filesystem::path& output,
                      const std::filesystem::path& openSave)
{
    // An empty path means no save is open.
    if (openSave.empty() || checkNotTheSave(output, openSave))
        return false;
    dialogs.showWarning(owner, QStringLiteral("%1 は開いているセーブデータです。別の名前で書き出してください。")
                                   .arg(QFile::decodeName(QByteArray::fromStdString(openSave.native()))));
    return true;
}

}  // namespace senki
