// File > "今のマップを保存", "ムービーで保存", "共有用に書き出す..." and "HTMLで書き出す...".

#include "export/history_avi.h"
#include "export/map_snapshot.h"
#include "export/movie_export.h"
#include "export/save_guard.h"
#include "export/war_page.h"
#include "movie/avi_writer.h"
#include "ui/app_settings.h"
#include "ui/compressing_resave.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/map_view.h"
#include "ui/progress_window.h"
#include "ui/save_watcher.h"
#include "ui/share_movie_dialog.h"
#include "ui/timeline_slider.h"

#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QStatusBar>

namespace senki {

namespace {

// Both exports set the shared save dialog anew each time: one entry whose
// description and pattern are the same, and the default extension.
void prepareSaveDialog(FileDialog& dialog, const QString& extension)
{
    // With "bmp", the filter becomes "*.bmp (*.bmp)".
    dialog.settings.filter = QStringLiteral("*.%1 (*.%1)").arg(extension);
    dialog.settings.defaultSuffix = extension;
}

constexpr const char* kSharingLabel = "ムービーを書き出しています...";

// The file dialog's settings for a movie of `format`.
void prepareShareDialog(FileDialog& dialog, MovieFormat format)
{
    // Indexed by int(format), so the order of these entries has to follow the order of
    // MovieFormat's enumerators.
    static constexpr const char* kExtensions[] = {"mp4", "webm", "gif", "png", "avi"};
    const QString extension = QString::fromLatin1(kExtensions[int(format)]);
    // PNG frames go into a folder, so there is no filter or suffix; shareMovie appends the file
    // pattern to the chosen folder.
    if (format == MovieFormat::PngFrames) {
        dialog.settings.kind = FileDialogSettings::Kind::Folder;
        dialog.settings.filter.clear();
        dialog.settings.defaultSuffix.clear();
        dialog.settings.title = QStringLiteral("PNG を書き出すフォルダ");
    } else {
        dialog.settings.kind = FileDialogSettings::Kind::Save;
        dialog.settings.filter = QStringLiteral("%1 (*.%2)").arg(movieFormatName(format), extension);
        dialog.settings.defaultSuffix = extension;
        // The dialog object is reused across calls, so the folder title of an earlier PNG export
        // is cleared here.
        dialog.settings.title.clear();
    }
}

}  // namespace

void MainWindow::saveMapSnapshot()
{
    // Without a loaded history there is no map to save, and nothing happens.
    if (!history_.loaded())
        return;
    prepareSaveDialog(saveDialog_, QStringLiteral("bmp"));
    // outputIsOpenSave is consulted only once a path has been chosen; it shows its own warning.
    if (!saveDialog_.executeForExport(dialogs_, this) || outputIsOpenSave(saveDialog_.path()))
        return;
    if (Result<> written = writeMapSnapshot(maps_->workMap(), saveDialog_.path()); !written)
        dialogs_.showError(this, QString::fromStdString(written.error().message));
}

bool MainWindow::outputIsOpenSave(const std::filesystem::path& output)
{
    // The watched save's name is converted with encodeName into the path form that is compared
    // with the output.
    const std::filesystem::path save = QFile::encodeName(saveWatcher_->fileName()).toStdString();
    // With no history loaded, or when checkNotTheSave finds the output distinct from the save, the
    // export may go ahead.
    if (!history_.loaded() || checkNotTheSave(output, save))
        return false;
    dialogs_.showWarning(this, QStringLiteral("%1 は開いているセーブデータです。別の名前で書き出してください。")
                                   .arg(QFile::decodeName(QByteArray::fromStdString(save.native()))));
    return true;
}

bool MainWindow::movieUnderWay()
{
    // Compressing an earlier movie handles events, so a movie command can be
    // chosen again before that export has ended.
    if (savingMovie_)
        dialogs_.showWarning(this, QString::fromUtf8(kExportRunningMessage));
    return savingMovie_;
}

void MainWindow::saveMovie()
{
    // A running movie export shows its warning inside movieUnderWay() before this returns.
    if (!history_.loaded() || movieUnderWay())
        return;
    // The rollback clears savingMovie_ on every way out of this method.
    const QScopedValueRollback<bool> saving(savingMovie_, true);
    prepareSaveDialog(saveDialog_, QStringLiteral("avi"));
    if (saveDialog_.executeForExport(dialogs_, this) && !outputIsOpenSave(saveDialog_.path())) {
        // Full frames at 16 bits and 30 frames a second, compressed afterwards.
        const std::filesystem::path movie = saveDialog_.path();
        AviWriter aviWriter;
        aviWriter.setFileName(movie);
        // The frame size is that of the picture now on screen.
        aviWriter.setWidth(std::uint16_t(mapView_->picture().width()));
        aviWriter.setHeight(std::uint16_t(mapView_->picture().height()));
        // Each record is on screen, with its date, while its frames are written.
        const Result<> written =
            writeHistoryAvi(history_, maps_->painter(), aviWriter, [this](std::int32_t record, const QImage& picture) {
                showRecord(record);
                mapView_->setPicture(picture);
                // The frames are written on the GUI thread without returning to the event loop, so
                // repaint() paints at once where a queued update would not appear.
                repaint();
                return true;
            });
        if (written)
            runCompressingResave(dialogs_, this, movie, compression_);
        else
            dialogs_.showWarning(this, QString::fromStdString(written.error().message));
    }
    // The frames showed other records, so the slider's record is shown again whatever happened
    // above.
    showRecord(recordSlider_->value());
}

void MainWindow::shareMovie()
{
    if (!history_.loaded() || movieUnderWay())
        return;
    // Held through both dialogs and the export, so a movie command chosen meanwhile is refused.
    const QScopedValueRollback<bool> saving(savingMovie_, true);
    std::optional<MovieRequest> request =
        dialogs_.chooseShareMovie(this, history_, maps_->baseMap(), rememberedShareMovie());
    if (!request)
        return;
    // Remembered before the file dialog, so the choices survive cancelling it.
    rememberShareMovie(*request);
    prepareShareDialog(shareDialog_, request->format);
    if (!shareDialog_.executeForExport(dialogs_, this))
        return;
    request->output = shareDialog_.path();
    // The output becomes a pattern of numbered PNG files inside the chosen folder.
    if (request->format == MovieFormat::PngFrames)
        request->output /= "%05d.png";
    if (outputIsOpenSave(request->output))
        return;

    // The lambda scopes the progress window, so it is destroyed before any warning box appears.
    const Result<MovieSummary> made = [&] {
        ProgressWindow window(QString::fromUtf8(kSharingLabel));
        window.showCentred();
        Result<MovieSummary> result = exportMovie(history_, maps_->painter(), *request,
                                                  [&window](int percent) { return window.report(percent); });
        window.close();
        return result;
    }();
    // A cancelled export shows no box.
    if (!made && !made.error().cancelled)
        dialogs_.showWarning(this, QString::fromStdString(made.error().message));
}

void MainWindow::exportWarPage()
{
    if (!history_.loaded())
        return;
    const std::optional<WarPageOptions> options = dialogs_.chooseWarPage(this, history_, rememberedWarPage());
    if (!options)
        return;
    rememberWarPage(*options);
    // Set on every call, before the shared path checks.
    warPageDialog_.settings.filter = QStringLiteral("HTML (*.html)");
    warPageDialog_.settings.defaultSuffix = QStringLiteral("html");
    if (!warPageDialog_.executeForExport(dialogs_, this) || outputIsOpenSave(warPageDialog_.path()))
        return;
    const Result<std::int64_t> written = writeWarPage(history_, *options, warPageDialog_.path());
    if (!written) {
        dialogs_.showError(this, QString::fromStdString(written.error().message));
        return;
    }
    statusBar()->showMessage(QStringLiteral("%1 を書き出しました (%2 KB)")
                                 .arg(QFileInfo(warPageDialog_.fileName()).fileName())
                                 .arg((*written + 999) / 1000));
}

}  // namespace senki
