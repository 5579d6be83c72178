/*
 * Implements QtDialogs by running each dialog modally with exec on the stack. Qt's message box,
 * file dialog and text input cover the plain cases, and the program's own dialogs cover
 * compression, share movie, war page, record and owner naming. Each choice returns std::nullopt,
 * or an empty string for a file, when the user cancels. Otherwise it reads the result from the
 * dialog after exec returns, while the dialog still exists.
 */
#include "ui/compression_dialog.h"
#include "ui/dialogs.h"
#include "ui/owner_naming_dialog.h"
#include "ui/record_choice_dialog.h"
#include "ui/share_movie_dialog.h"
#include "ui/war_page_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace senki {

void QtDialogs::showMessage(QWidget* owner, MessageKind kind, const QString& caption, const QString& text)
{
    // Warning and Error get a fixed icon and caption and ignore `caption`; any other kind keeps
    // `caption` and shows no icon.
    const QMessageBox::Icon icon = kind == MessageKind::Warning ? QMessageBox::Warning
                                   : kind == MessageKind::Error ? QMessageBox::Critical
                                                                : QMessageBox::NoIcon;
    const QString title = kind == MessageKind::Warning ? QString::fromUtf8(kWarningCaption)
                          : kind == MessageKind::Error ? QString::fromUtf8(kErrorCaption)
                                                       : caption;
    QMessageBox box(icon, title, text, QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);  // the text may name a file, whatever its name holds
    box.exec();
}

QString QtDialogs::chooseFile(QWidget* owner, const FileDialogSettings& settings, const QString& offered)
{
    QFileDialog dialog(owner, settings.title);
    // Only Kind::Save switches to save mode; both open and folder choices use open mode.
    const bool save = settings.kind == FileDialogSettings::Kind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A typed name of a missing file is accepted; the load reports it.
    dialog.setFileMode(settings.kind == FileDialogSettings::Kind::Folder ? QFileDialog::Directory
                                                                         : QFileDialog::AnyFile);
    // Qt names the opt-out, so the setting is negated: confirmOverwrite true leaves Qt's overwrite
    // question on.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !settings.confirmOverwrite);
    if (!settings.filter.isEmpty())
        dialog.setNameFilter(settings.filter);
    // Set even when empty; a name typed without a suffix gets this one when it is not empty.
    dialog.setDefaultSuffix(settings.defaultSuffix);
    if (!settings.initialDir.isEmpty())
        dialog.setDirectory(QDir::current().absoluteFilePath(settings.initialDir));
    if (!offered.isEmpty())
        dialog.selectFile(offered);  // the last name chosen is offered again
    // The empty check keeps constFirst from being called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

std::optional<CompressionOptions> QtDialogs::chooseCompression(QWidget* owner, const std::filesystem::path& movie,
                                                               const CompressionOptions& previous)
{
    CompressionDialog dialog(owner, movie, previous);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

std::optional<QString> QtDialogs::askText(QWidget* owner, const QString& title, const QString& label,
                                          const QString& initial)
{
    bool accepted = false;
    // getText reports acceptance through `accepted`, so an accepted empty answer returns an empty
    // string, while cancel returns std::nullopt.
    const QString answer = QInputDialog::getText(owner, title, label, QLineEdit::Normal, initial, &accepted);
    return accepted ? std::optional(answer) : std::nullopt;
}

std::optional<MovieRequest> QtDialogs::chooseShareMovie(QWidget* owner, const HistoryStore& history,
                                                        const WarSummary& summary, const TerritoryPainter& painter,
                                                        const MovieRequest& previous)
{
    ShareMovieDialog dialog(owner, history, summary, painter, previous);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.request();
}

std::optional<WarPageOptions> QtDialogs::chooseWarPage(QWidget* owner, const HistoryStore& history,
                                                       const WarPageOptions& previous)
{
    WarPageDialog dialog(owner, history, previous);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.options();
}

std::optional<std::int32_t> QtDialogs::chooseRecord(QWidget* owner, const HistoryStore& history, const QString& title,
                                                    const QString& label, std::int32_t initial)
{
    RecordChoiceDialog dialog(owner, history, title, label, initial);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.record();
}

std::optional<OwnerNaming> QtDialogs::chooseOwnerNaming(QWidget* owner, std::uint8_t code, const OwnerNaming& current,
                                                        std::optional<Rgb> gameColour)
{
    OwnerNamingDialog dialog(owner, code, current, gameColour);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.naming();
}

}  // namespace senki
