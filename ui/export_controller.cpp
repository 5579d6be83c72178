#include "ui/export_controller.h"

#include "export/history_avi.h"
#include "export/map_snapshot.h"
#include "export/movie_export.h"
#include "export/war_page.h"
#include "history/history_store.h"
#include "map/territory_painter.h"
#include "movie/avi_writer.h"
#include "ui/app_settings.h"
#include "ui/compressing_resave.h"
#include "ui/dialogs.h"
#include "ui/progress_window.h"
#include "ui/share_movie_dialog.h"
#include "ui/written_message.h"

#include <QFileInfo>
#include <QScopedValueRollback>

#include <utility>

namespace senki {

namespace {

constexpr const char* kSharingLabel = "ムービーを書き出しています...";
constexpr const char* kMovieFramesLabel = "ムービーのフレームを書き出しています...";

// The dialog of one of the two exports that replace a file without asking:
// one entry whose description and pattern are the same, and its extension.
void prepareSaveDialog(FileDialog& dialog, const QString& extension)
{
    dialog.settings.filter = QStringLiteral("*.%1 (*.%1)").arg(extension);
    dialog.settings.defaultSuffix = extension;
}

// The file dialog's settings for a movie of `format`.
void prepareShareDialog(FileDialog& dialog, MovieFormat format)
{
    static constexpr const char* kExtensions[] = {"mp4", "webm", "gif", "png", "avi"};
    const QString extension = QString::fromLatin1(kExtensions[int(format)]);
    if (format == MovieFormat::PngFrames) {
        dialog.settings.kind = FileDialogSettings::Kind::Folder;
        dialog.settings.filter.clear();
        dialog.settings.defaultSuffix.clear();
        dialog.settings.title = QStringLiteral("PNG を書き出すフォルダ");
    } else {
        dialog.settings.kind = FileDialogSettings::Kind::Save;
        dialog.settings.filter = QStringLiteral("%1 (*.%2)").arg(movieFormatName(format), extension);
        dialog.settings.defaultSuffix = extension;
        dialog.settings.title.clear();
        dialog.settings.confirmOverwrite = true;
    }
}

}  // namespace

ExportController::ExportController(Dialogs& dialogs, QWidget* owner, OpenSave openSave)
    : QObject(owner),
      dialogs_(dialogs),
      owner_(owner),
      openSave_(std::move(openSave)),
      resave_(new CompressingResave(dialogs, owner, this))
{
    prepareSaveDialog(snapshotDialog_, QStringLiteral("bmp"));
    prepareSaveDialog(movieDialog_, QStringLiteral("avi"));
    warPageDialog_.settings.filter = QStringLiteral("HTML (*.html)");
    warPageDialog_.settings.defaultSuffix = QStringLiteral("html");
    warPageDialog_.settings.confirmOverwrite = true;
}

bool ExportController::outputIsOpenSave(const std::filesystem::path& output)
{
    return senki::outputIsOpenSave(dialogs_, owner_, output, openSave_());
}

bool ExportController::movieUnderWay()
{
    // Compressing an earlier movie handles events, so a movie command can be
    // chosen again before that export has ended.
    if (savingMovie_)
        dialogs_.showWarning(owner_, QString::fromUtf8(kExportRunningMessage));
    return savingMovie_;
}

void ExportController::saveMapSnapshot(const HistoryStore& history, const QImage& map)
{
    if (!history.loaded())
        return;
    if (!snapshotDialog_.executeForExport(dialogs_, owner_) || outputIsOpenSave(snapshotDialog_.path()))
        return;
    if (Result<> written = writeMapSnapshot(map, snapshotDialog_.path()); !written)
        dialogs_.showError(owner_, QString::fromStdString(written.error().message));
    else
        emit exported(writtenMessage(snapshotDialog_.path()));
}

void ExportController::saveMovie(const HistoryStore& history, const TerritoryPainter& painter, QSize frameSize)
{
    if (!history.loaded() || movieUnderWay())
        return;
    const QScopedValueRollback<bool> saving(savingMovie_, true);
    if (movieDialog_.executeForExport(dialogs_, owner_) && !outputIsOpenSave(movieDialog_.path())) {
        // Full frames at 16 bits and 30 frames a second, compressed afterwards.
        const std::filesystem::path movie = movieDialog_.path();
        AviWriter aviWriter;
        aviWriter.setFileName(movie);
        aviWriter.setWidth(std::uint16_t(frameSize.width()));
        aviWriter.setHeight(std::uint16_t(frameSize.height()));
        const Result<> written = [&] {
            ProgressWindow window(QString::fromUtf8(kMovieFramesLabel));
            window.setWindowModality(Qt::ApplicationModal);  // the war stays as it is while it is read
            window.showCentred();
            const std::int64_t records = std::int64_t(history.lastIndex()) + 1;
            Result<> result =
                writeHistoryAvi(history, painter, aviWriter, [&](std::int32_t record, const QImage& picture) {
                    emit recordWritten(record, picture);
                    return window.report(int((record + 1) * 100 / records));
                });
            window.close();
            return result;
        }();
        if (written) {
            resave_->run(movie);
            if (std::filesystem::exists(movie))
                emit exported(writtenMessage(movie));
        } else if (!written.error().cancelled) {
            dialogs_.showWarning(owner_, QString::fromStdString(written.error().message));
        }
    }
    emit movieEnded();
}

void ExportController::shareMovie(const HistoryStore& history, const WarSummary& summary,
                                  const TerritoryPainter& painter)
{
    if (!history.loaded() || movieUnderWay())
        return;
    const QScopedValueRollback<bool> saving(savingMovie_, true);
    std::optional<MovieRequest> request =
        dialogs_.chooseShareMovie(owner_, history, summary, painter.baseMap(), rememberedShareMovie());
    if (!request)
        return;
    rememberShareMovie(*request);
    prepareShareDialog(shareDialog_, request->format);
    if (!shareDialog_.executeForExport(dialogs_, owner_))
        return;
    request->output = shareDialog_.path();
    if (request->format == MovieFormat::PngFrames)
        request->output /= "%05d.png";
    if (outputIsOpenSave(request->output))
        return;

    const Result<MovieSummary> made = [&] {
        ProgressWindow window(QString::fromUtf8(kSharingLabel));
        window.setWindowModality(Qt::ApplicationModal);
        window.showCentred();
        Result<MovieSummary> result =
            exportMovie(history, painter, *request, [&window](int percent) { return window.report(percent); });
        window.close();
        return result;
    }();
    if (made)
        emit exported(
            request->format == MovieFormat::PngFrames
                ? writtenMessage(QFileInfo(shareDialog_.fileName()).fileName() + QLatin1Char('/'), made->bytes)
                : writtenMessage(request->output));
    else if (!made.error().cancelled)
        dialogs_.showWarning(owner_, QString::fromStdString(made.error().message));
}

void ExportController::exportWarPage(const HistoryStore& history)
{
    if (!history.loaded())
        return;
    const std::optional<WarPageOptions> options = dialogs_.chooseWarPage(owner_, history, rememberedWarPage());
    if (!options)
        return;
    rememberWarPage(*options);
    if (!warPageDialog_.executeForExport(dialogs_, owner_) || outputIsOpenSave(warPageDialog_.path()))
        return;
    const Result<std::int64_t> written = writeWarPage(history, *options, warPageDialog_.path());
    if (!written) {
        dialogs_.showError(owner_, QString::fromStdString(written.error().message));
        return;
    }
    emit exported(writtenMessage(QFileInfo(warPageDialog_.fileName()).fileName(), *written));
}

}  // namespace senki
