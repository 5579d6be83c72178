/*
 * Keeps the viewer's owner names in step with the open save, the names file in use, and the names
 * remembered with each save. takeSave() records the save and then chooses the names. The first
 * choice is a file given beforehand. The next is the file remembered with the save, and last the
 * text remembered with it. Every change goes through take(), which remembers the names and the
 * file with the save and gives them to the viewer. write() puts the viewer's present names into a
 * file, so a change must be taken before it can be written.
 */
#include "ui/names_controller.h"

#include "base/atomic_file.h"
#include "ui/app_settings.h"
#include "ui/dialogs.h"
#include "ui/open_input_guard.h"
#include "ui/viewer.h"
#include "ui/written_message.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QWidget>
#include <utility>

namespace senki {

namespace {

// The filter and the suffix are shared by the open dialog and the save dialog.
const QString kNamesFilter = QStringLiteral("名前ファイル (*.json)");

std::filesystem::path pathOf(const QString& file)
{
    // The file name's bytes in the system's encoding, as the path is spelt on disk.
    return QFile::encodeName(file).toStdString();
}

}  // namespace

NamesController::NamesController(Dialogs& dialogs, QWidget* window, Viewer& viewer)
    : QObject(window),
      dialogs_(dialogs),
      window_(window),
      viewer_(viewer)
{
    for (FileDialog* dialog : {&openDialog_, &saveDialog_}) {
        dialog->settings.filter = kNamesFilter;
        dialog->settings.defaultSuffix = QStringLiteral("json");
    }
    // Only the save dialog asks before replacing a file.
    saveDialog_.settings.confirmOverwrite = true;
}

void NamesController::takeSave(const QString& save)
{
    save_ = save;
    // Cleared so that the last save's names file never carries over to this one.
    namesFile_.clear();
    // The exchange empties given_, so a given file serves one save only. When that file cannot be
    // read, the remembered names are used instead.
    if (!given_.isEmpty() && useNamesFile(std::exchange(given_, QString())))
        return;
    const RememberedNames remembered = rememberedNames(save);
    if (!remembered.file.isEmpty())
        if (Result<OwnerNames> fromFile = loadOwnerNames(pathOf(remembered.file)); fromFile) {
            namesFile_ = remembered.file;
            take(std::move(*fromFile));
            return;
        }
    Result<OwnerNames> kept = readOwnerNames(remembered.text.toStdString());
    // Remembered text that cannot be read gives empty names.
    take(kept ? std::move(*kept) : OwnerNames());
}

bool NamesController::useNamesFile(const QString& file)
{
    Result<OwnerNames> names = loadOwnerNames(pathOf(file));
    if (!names) {
        dialogs_.showWarning(window_, QString::fromStdString(names.error().message));
        // On failure, the file in use and the look are left as they were.
        return false;
    }
    namesFile_ = file;
    take(std::move(*names));
    return true;
}

void NamesController::openNamesFile()
{
    if (openDialog_.execute(dialogs_, window_))
        useNamesFile(openDialog_.fileName());
}

void NamesController::saveNamesFile()
{
    // The file in use, or a file beside the save named after it, as the page names it.
    if (!namesFile_.isEmpty()) {
        saveDialog_.setFileName(namesFile_);
    } else if (!save_.isEmpty()) {
        const QFileInfo save(save_);
        // For example, /games/war.sav gives /games/war-names.json.
        saveDialog_.setFileName(save.dir().filePath(save.completeBaseName() + QStringLiteral("-names.json")));
    }
    // A cancel or a failed write leaves the file in use unchanged.
    if (!saveDialog_.execute(dialogs_, window_) || !write(saveDialog_.fileName()))
        return;
    namesFile_ = saveDialog_.fileName();
    // Taken again so the names remembered with the save point at the new file.
    take(viewer_.look().names());
    emit saved(writtenMessage(saveDialog_.path()));
}

void NamesController::nameOwner(std::uint8_t owner)
{
    OwnerNames names = viewer_.look().names();
    const auto named = names.owners.find(owner);
    OwnerNaming naming = named == names.owners.end() ? OwnerNaming{} : named->second;
    // Codes beyond the palette paint no colour, so the dialog offers a name only.
    const std::optional<Rgb> gameColour =
        owner < kOwnerPaletteSize ? std::optional<Rgb>(kOwnerPalette[owner]) : std::nullopt;
    // Asked again, with the reason, until the choice keeps the rules or is cancelled.
    for (;;) {
        const std::optional<OwnerNaming> chosen = dialogs_.chooseOwnerNaming(window_, owner, naming, gameColour);
        if (!chosen)
            return;
        naming = *chosen;
        if (const std::optional<std::string> problem = namingProblem(names, owner, naming)) {
            dialogs_.showWarning(window_, QString::fromStdString(*problem));
            continue;
        }
        break;
    }
    // A naming with no name and no colour is removed, not stored empty.
    if (naming.name.empty() && !naming.colour)
        names.owners.erase(owner);
    else
        names.owners[owner] = naming;
    // Read before take(), so it still holds the names from before the change.
    const OwnerNames before = viewer_.look().names();
    take(std::move(names));
    // Into the names file in use; a file that cannot be written keeps what it held.
    if (!namesFile_.isEmpty() && !write(namesFile_))
        take(before);
}

void NamesController::take(OwnerNames names)
{
    // With no save open, nothing is remembered, but the viewer still changes.
    if (!save_.isEmpty())
        rememberNames(save_, {namesFile_, QByteArray::fromStdString(writeOwnerNames(names))});
    viewer_.setLook(OwnerLook(std::move(names)));
}

bool NamesController::write(const QString& file)
{
    // The target is checked against the open save only, and only while one is open.
    if (!save_.isEmpty() && outputIsAnInput(dialogs_, window_, pathOf(file), {pathOf(save_), {}}))
        return false;
    const std::string text = writeOwnerNames(viewer_.look().names());
    if (Result<> written = writeFileAtomically(pathOf(file), text.data(), text.size()); !written) {
        dialogs_.showError(window_, QString::fromStdString(written.error().message));
        return false;
    }
    return true;
}

}  // namespace senki
