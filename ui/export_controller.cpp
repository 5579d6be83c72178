/*
 * Runs the window's exports: a map snapshot, an AVI of full frames compressed afterwards, a shared
 * movie in a chosen format, and a war page. Each goes through Dialogs and is checked against the
 * open inputs. Both movies use one BackgroundJob followed by a ProgressWindow; choosing_ is held
 * while their dialogs are up, so busy() covers the dialogs, the job and the CompressingResave that
 * follows saveMovie. movieUnderWay() refuses a second movie while any of these lasts. Outcomes
 * reach the window as exported() messages, written frames as recordWritten() through a one-slot
 * mailbox filled from the worker, and the end of frame writing as movieEnded().
 */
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
#include "ui/facts.h"
#include "ui/progress_window.h"
#include "ui/share_movie_dialog.h"
#include "ui/viewer.h"
#include "ui/written_message.h"

#include <QFileInfo>
#include <QScopedValueRollback>

#include <mutex>

#include <utility>

namespace senki {

namespace {

constexpr const char* kSharingLabel = "ムービーを書き出しています...";
constexpr const char* kMovieFramesLabel = "ムービーのフレームを書き出しています...";

// The dialog of one of the two exports that replace a file without asking:
// one entry whose description and pattern are the same, and its extension.
void prepareSaveDialog(FileDialog& dialog, const QString& extension)
{
    // With "avi", the filter becomes "*.avi (*.avi)".
    dialog.settings.filter = QStringLiteral("*.%1 (*.%1)").arg(extension);
    dialog.settings.defaultSuffix = extension;
}

// The file dialog's settings for a movie of `format`.
void prepareShareDialog(FileDialog& dialog, MovieFormat format)
{
    // Indexed by int(format), so the order of these entries has to follow the order of
    // MovieFormat's enumerators.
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
        // Set only in this branch; the folder branch leaves the flag as an earlier call left it.
        dialog.settings.confirmOverwrite = true;
    }
}

}  // namespace

// resave_ is parented to this controller, so Qt deletes it with the controller.
ExportController::ExportController(Dialogs& dialogs, QWidget* owner, OpenInputsSource openInputs)
    : QObject(owner),
      dialogs_(dialogs),
      owner_(owner),
      openInputs_(std::move(openInputs)),
      resave_(new CompressingResave(dialogs, owner, this))
{
    // Unlike the share dialog, these three dialogs keep fixed settings, so they are set up once
    // here.
    prepareSaveDialog(snapshotDialog_, QStringLiteral("bmp"));
    prepareSaveDialog(movieDialog_, QStringLiteral("avi"));
    warPageDialog_.settings.filter = QStringLiteral("HTML (*.html)");
    warPageDialog_.settings.defaultSuffix = QStringLiteral("html");
    warPageDialog_.settings.confirmOverwrite = true;
}

bool ExportController::outputIsAnInput(const std::filesystem::path& output)
{
    // The free function of the same name does the check; openInputs_() is called at each check, so
    // the inputs open now are the ones compared.
    return senki::outputIsAnInput(dialogs_, owner_, output, openInputs_());
}

ExportController::~ExportController() = default;

bool ExportController::busy() const
{
    return choosing_ || job_.running() || resave_->busy();
}

void ExportController::stop()
{
    // Both the frame job and a compression under way are stopped, then the progress window goes.
    job_.stop();
    resave_->stop();
    progress_.reset();
}

bool ExportController::movieUnderWay()
{
    // The window goes on while a movie is made, so a movie command can be
    // chosen again before that export has ended.
    const bool underWay = busy();
    if (underWay)
        dialogs_.showWarning(owner_, QString::fromUtf8(kExportRunningMessage));
    return underWay;
}

void ExportController::showProgress(const char* label, Qt::WindowModality modality)
{
    // Replaces any earlier window.
    progress_ = std::make_unique<ProgressWindow>(QString::fromUtf8(label));
    // ApplicationModal for saveMovie blocks input to the window while frames are written;
    // shareMovie passes NonModal.
    progress_->setWindowModality(modality);
    progress_->follow(job_);
    progress_->showCentred();
}

void ExportController::saveMapSnapshot(const Viewer& viewer, const QImage& map)
{
    if (!viewer.loaded())
        return;
    // The name is suggested from the open save, with the shown record as both first and last.
    snapshotDialog_.suggestExport(openInputs_().save, viewer.record(), viewer.record());
    if (!snapshotDialog_.executeForExport(dialogs_, owner_) || outputIsAnInput(snapshotDialog_.path()))
        return;
    if (Result<> written = writeMapSnapshot(map, snapshotDialog_.path()); !written)
        dialogs_.showError(owner_, QString::fromStdString(written.error().message));
    else
        emit exported(writtenMessage(snapshotDialog_.path()));
}

void ExportController::saveMovie(const Viewer& viewer, const TerritoryPainter& painter, QSize frameSize)
{
    const HistoryStore& history = viewer.history();
    if (!history.loaded() || movieUnderWay())
        return;
    {
        // Held only while the file dialog is up; the rollback restores it before the job starts,
        // after which job_.running() keeps busy() true.
        const QScopedValueRollback<bool> choosing(choosing_, true);
        movieDialog_.suggestExport(openInputs_().save, 0, history.lastIndex());
        if (!movieDialog_.executeForExport(dialogs_, owner_) || outputIsAnInput(movieDialog_.path()))
            return;
    }
    // Full frames at 16 bits and 30 frames a second, compressed afterwards.
    // The window shows each record as it is written, under a modal progress window.
    const std::filesystem::path movie = movieDialog_.path();
    showProgress(kMovieFramesLabel, Qt::ApplicationModal);
    job_.start<void>(
        [this, movie, war = history, painter, frameSize](const ProgressCallback& progress) {
            AviWriter aviWriter;
            aviWriter.setFileName(movie);
            aviWriter.setWidth(std::uint16_t(frameSize.width()));
            aviWriter.setHeight(std::uint16_t(frameSize.height()));
            // Counted in 64 bits so that (record + 1) * 100 cannot overflow. For example, a last
            // index of 199 gives 200 records, and record 49 reports 50 * 100 / 200 = 25 percent.
            const std::int64_t records = std::int64_t(war.lastIndex()) + 1;
            return writeHistoryAvi(war, painter, aviWriter, [&](std::int32_t record, const QImage& picture) {
                offerWrittenRecord(record, picture);
                // The progress callback's answer is passed back to writeHistoryAvi.
                return progress(int((record + 1) * 100 / records));
            });
        },
        [this, movie](const Result<>& written) { movieWritten(movie, written); });
}

// Called on the worker thread for each record. Only the newest record is kept, and
// showWrittenRecord is queued only when the slot was empty, so at most one call is pending. If
// records 5, 6 and 7 arrive before the GUI thread runs, one call shows 7.
void ExportController::offerWrittenRecord(std::int32_t record, const QImage& picture)
{
    const std::lock_guard lock(writtenMutex_);
    const bool waiting = written_.has_value();
    written_ = WrittenRecord{record, picture};
    if (!waiting)
        QMetaObject::invokeMethod(this, &ExportController::showWrittenRecord, Qt::QueuedConnection);
}

void ExportController::showWrittenRecord()
{
    std::optional<WrittenRecord> shown;
    {
        const std::lock_guard lock(writtenMutex_);
        // The slot is emptied under the lock, so the next offer queues a fresh call.
        shown.swap(written_);
    }
    // A record that arrives after the job has ended or been stopped is dropped.
    if (shown && job_.running())
        emit recordWritten(shown->record, shown->picture);
}

void ExportController::movieWritten(const std::filesystem::path& movie, const Result<>& written)
{
    // The progress window closes and movieEnded() is emitted before any message or box.
    progress_.reset();
    emit movieEnded();
    if (!written) {
        // Cancelling produces a status message instead of a warning box.
        if (written.error().cancelled)
            emit exported(QString::fromUtf8(kExportCancelledText));
        else
            dialogs_.showWarning(owner_, QString::fromStdString(written.error().message));
        return;
    }
    // The single-shot connection is removed after the first ended(), so each movie gets its own
    // handler with its own path.
    connect(
        resave_, &CompressingResave::ended, this,
        [this, movie] {
            // The message is emitted only if the file still exists when the compression step ends.
            if (std::filesystem::exists(movie))
                emit exported(writtenMessage(movie));
        },
        Qt::SingleShotConnection);
    // Connected before run(), so an ended() emitted inside run() on an early return still reaches
    // the handler.
    resave_->run(movie);
}

void ExportController::shareMovie(const Viewer& viewer, const TerritoryPainter& painter)
{
    const HistoryStore& history = viewer.history();
    const WarSummary& summary = viewer.summary();
    const OwnerNames& names = viewer.look().names();
    if (!history.loaded() || movieUnderWay())
        return;
    std::optional<MovieRequest> request;
    {
        const QScopedValueRollback<bool> choosing(choosing_, true);
        MovieRequest previous = rememberedShareMovie();
        // The viewer's current owner names replace whatever the remembered request held.
        previous.names = names;
        request = dialogs_.chooseShareMovie(owner_, history, summary, painter, previous);
        if (!request)
            return;
        // Remembered before the file dialog, so the choices survive cancelling it.
        rememberShareMovie(*request);
        prepareShareDialog(shareDialog_, request->format);
        // Only file formats get a suggested name covering the chosen records; the PNG folder gets
        // none.
        if (request->format != MovieFormat::PngFrames)
            shareDialog_.suggestExport(openInputs_().save, request->first, request->last);
        if (!shareDialog_.executeForExport(dialogs_, owner_))
            return;
        request->output = shareDialog_.path();
        // The output becomes a pattern of numbered PNG files inside the chosen folder.
        if (request->format == MovieFormat::PngFrames)
            request->output /= "%05d.png";
        if (outputIsAnInput(request->output))
            return;
    }
    // The window goes on while the movie is written.
    showProgress(kSharingLabel, Qt::NonModal);
    // The folder's name is taken now, because the shared dialog may have changed by the time the
    // job ends.
    const QString folderName = QFileInfo(shareDialog_.fileName()).fileName() + QLatin1Char('/');
    job_.start<MovieSummary>(
        [war = history, painter, request = *request](const ProgressCallback& progress) {
            return exportMovie(war, painter, request, progress);
        },
        [this, request = *request, folderName](const Result<MovieSummary>& made) {
            progress_.reset();
            if (made)
                emit exported(request.format == MovieFormat::PngFrames ? writtenMessage(folderName, made->bytes)
                                                                       : writtenMessage(request.output));
            else if (made.error().cancelled)
                emit exported(QString::fromUtf8(kExportCancelledText));
            else
                dialogs_.showWarning(owner_, QString::fromStdString(made.error().message));
        });
}

void ExportController::exportWarPage(const Viewer& viewer)
{
    const HistoryStore& history = viewer.history();
    const OwnerNames& names = viewer.look().names();
    if (!history.loaded())
        return;
    std::optional<WarPageOptions> options = dialogs_.chooseWarPage(owner_, history, rememberedWarPage());
    if (!options)
        return;
    rememberWarPage(*options);
    // Applied after the choice is remembered, so each export takes the viewer's names as they are
    // at that moment.
    options->names = names;
    warPageDialog_.suggestExport(openInputs_().save, options->firstRecord,
                                 options->lastRecord.value_or(history.lastIndex()));
    if (!warPageDialog_.executeForExport(dialogs_, owner_) || outputIsAnInput(warPageDialog_.path()))
        return;
    const Result<std::int64_t> written = writeWarPage(history, *options, warPageDialog_.path());
    if (!written) {
        dialogs_.showError(owner_, QString::fromStdString(written.error().message));
        return;
    }
    // The message names the written file and the byte count returned by writeWarPage.
    emit exported(writtenMessage(QFileInfo(warPageDialog_.fileName()).fileName(), *written));
}

}  // namespace senki
