/*
 * Keeps the name a save dialog offers in step with its filter, and remembers where exports go.
 * execute passes offeredName to Dialogs::chooseFile and stores the answer only when a name came
 * back. executeForExport wraps it with the Exports folder role on both sides. suggest and
 * suggestExport change only the name offered next, keeping the folder of the last choice.
 */
#include "ui/file_dialog.h"

#include "export/export_file_name.h"
#include "ui/app_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace senki {

namespace {

// Whether one of the filter's patterns ("*.png") takes files ending in `suffix`.
bool filterTakes(const QString& filter, const QString& suffix)
{
    // Captures the extension after each "*." up to a space, ';' or ')': for "Images (*.png *.bmp)"
    // the captures are "png" and "bmp".
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^\\s;)]+)"));
    for (const QRegularExpressionMatch& match : pattern.globalMatch(filter))
        if (match.captured(1).compare(suffix, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

QString FileDialog::offeredName() const
{
    // Open dialogs, dialogs with no default suffix, and the empty name are offered unchanged.
    if (settings.kind != FileDialogSettings::Kind::Save || settings.defaultSuffix.isEmpty() || fileName_.isEmpty())
        return fileName_;
    const QString suffix = QFileInfo(fileName_).suffix();
    if (filterTakes(settings.filter, suffix))
        return fileName_;
    // Only the last extension is replaced. With default suffix "bmp" and a filter taking only
    // *.bmp, "war.avi" becomes "war.bmp". An empty suffix never matches the pattern, so "war"
    // becomes "war.bmp".
    const QString stem = suffix.isEmpty() ? fileName_ : fileName_.chopped(suffix.size() + 1);
    return stem + QLatin1Char('.') + settings.defaultSuffix;
}

bool FileDialog::execute(Dialogs& dialogs, QWidget* owner)
{
    const QString chosen = dialogs.chooseFile(owner, settings, offeredName());
    // A cancelled dialog gives an empty name, which leaves the previous name in place for the next
    // offer.
    if (chosen.isEmpty())
        return false;
    fileName_ = chosen;
    return true;
}

bool FileDialog::executeForExport(Dialogs& dialogs, QWidget* owner)
{
    // Set before every showing, so the folder last remembered under the Exports role is the one
    // opened.
    settings.initialDir = startingFolder(FolderRole::Exports);
    if (!execute(dialogs, owner))
        return false;
    rememberFolderOf(FolderRole::Exports, fileName_);
    return true;
}

void FileDialog::suggest(const QString& name)
{
    // Before any choice the bare name is offered, and the dialog's initialDir decides the folder.
    fileName_ = fileName_.isEmpty() ? name : QFileInfo(fileName_).dir().filePath(name);
}

void FileDialog::suggestExport(const std::filesystem::path& save, std::int32_t first, std::int32_t last)
{
    const QString stem = QFileInfo(QFile::decodeName(save.c_str())).completeBaseName();
    suggest(
        QString::fromStdString(exportFileName(stem.toStdString(), first, last, settings.defaultSuffix.toStdString())));
}

std::filesystem::path FileDialog::path() const
{
    // encodeName gives the name in the system's local 8-bit encoding, the bytes the path is built
    // from.
    return QFile::encodeName(fileName_).toStdString();
}

}  // namespace senki
