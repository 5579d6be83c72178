#pragma once
// File > "今のマップを保存", "ムービーで保存", "共有用に書き出す..." and
// "HTMLで書き出す...": each asks for its choices and its file, writes it,
// and tells the user what failed. The window owns it, hands each command
// what it shows, and shows what the controller tells it.

#include "ui/background_job.h"
#include "ui/file_dialog.h"
#include "ui/open_input_guard.h"

#include <QImage>
#include <QObject>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

class QWidget;

namespace senki {

class CompressingResave;
struct OwnerNames;
class Dialogs;
class HistoryStore;
class ProgressWindow;
class TerritoryPainter;
class Viewer;

// Shown when a movie is asked for while an earlier one is still being saved:
// the movies run on a worker thread, and the window goes on meanwhile.
inline constexpr const char* kExportRunningMessage = "ムービーの保存が終わるまでお待ちください.";

class ExportController : public QObject {
    Q_OBJECT
public:
    // Shows its dialogs and boxes over `owner`, which also owns it.
    ExportController(Dialogs& dialogs, QWidget* owner, OpenInputsSource openInputs);
    // A movie still being made is stopped, and leaves nothing behind.
    ~ExportController() override;

    // `map` (the viewer's record, shown) as a BMP snapshot.
    void saveMapSnapshot(const Viewer& viewer, const QImage& map);
    // The whole war as the viewer's own AVI movie of `frameSize` frames,
    // each record shown as it is written (recordWritten) while a modal
    // progress window offers to stop, then compressed with the codec the
    // user chooses.
    void saveMovie(const Viewer& viewer, const TerritoryPainter& painter, QSize frameSize);
    // A movie to share, in the format and with the choices of the share
    // dialog, written while the window goes on; its legend, captions and
    // chapters name the owners as the viewer's look does.
    void shareMovie(const Viewer& viewer, const TerritoryPainter& painter);
    // The war page, its owners named and coloured as the viewer's look does.
    void exportWarPage(const Viewer& viewer);
    // Whether a movie is being made (from its own copy of the war), from the
    // first dialog to the end of its compression.
    bool busy() const;
    // Stops the movie under way: nothing of it is left, and no box is shown.
    void stop();

signals:
    // The AVI movie has written the frames of `record`, which show `picture`.
    void recordWritten(std::int32_t record, const QImage& picture);
    // The AVI movie is over, made or not: the window shows its record again.
    void movieEnded();
    // An export is done, or was stopped by the user, in words for the status bar.
    void exported(const QString& message);

private:
    // The record most recently written by the AVI movie, for the window: the
    // worker leaves it here, and the window takes only the latest, so that
    // a window slower than the movie never falls behind a queue of pictures.
    struct WrittenRecord {
        std::int32_t record;
        QImage picture;
    };

    // True, after telling the user, while a movie is being saved.
    bool movieUnderWay();
    bool outputIsAnInput(const std::filesystem::path& output);
    void showProgress(const char* label, Qt::WindowModality modality);
    // On the worker: leaves `record` for the window.
    void offerWrittenRecord(std::int32_t record, const QImage& picture);
    void showWrittenRecord();
    void movieWritten(const std::filesystem::path& movie, const Result<>& written);

    Dialogs& dialogs_;
    QWidget* owner_;
    OpenInputsSource openInputs_;
    CompressingResave* resave_;
    FileDialog snapshotDialog_{FileDialogSettings::Kind::Save};
    FileDialog movieDialog_{FileDialogSettings::Kind::Save};
    FileDialog shareDialog_{FileDialogSettings::Kind::Save};
    FileDialog warPageDialog_{FileDialogSettings::Kind::Save};
    bool choosing_ = false;  // in a movie's dialogs
    std::unique_ptr<ProgressWindow> progress_;
    std::mutex writtenMutex_;
    std::optional<WrittenRecord> written_;  // guarded by writtenMutex_
    BackgroundJob job_;                     // last: its work ends before the rest goes
};

}  // namespace senki
