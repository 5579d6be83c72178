/*
 * Refuses an output path that leads to the open save or to the names file in use. The save is
 * checked first, and each clash warns the user with the clashing file's name before returning
 * true.
 */
#include "ui/open_input_guard.h"

#include "export/input_guard.h"
#include "ui/dialogs.h"

#include <QFile>

namespace senki {

namespace {

QString shownPath(const std::filesystem::path& path)
{
    // The path's native spelling, turned back into text for the warning.
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

}  // namespace

bool outputIsAnInput(Dialogs& dialogs, QWidget* owner, const std::filesystem::path& output, const OpenInputs& inputs)
{
    if (!checkNotAnInput(output, {{inputs.save, "the save"}})) {
        dialogs.showWarning(owner, QStringLiteral("%1 は開いているセーブデータです。別の名前で書き出してください。")
                                       .arg(shownPath(inputs.save)));
        // It stops at the first clash, so at most one warning is shown.
        return true;
    }
    if (!checkNotAnInput(output, {{inputs.names, "the names file"}})) {
        dialogs.showWarning(owner, QStringLiteral("%1 は使用中の名前ファイルです。別の名前で書き出してください。")
                                       .arg(shownPath(inputs.names)));
        return true;
    }
    return false;
}

}  // namespace senki
