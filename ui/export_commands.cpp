// File > "今のマップを保存" and File > "ムービーで保存".

#include "export/map_snapshot.h"
#include "export/movie_export.h"
#include "ui/compressing_resave.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/map_view.h"

#include <QCoreApplication>
#include <QFile>
#include <QSlider>

namespace senki {

namespace {

// Both exports set the shared save dialog anew each time: one entry whose
// description and pattern are the same, the default extension, and the
// folder that holds the program.
void PrepareSaveDialog(FileDialog& dialog, const QString& extension)
{
    dialog.settings.filter = QStringLiteral("*.%1 (*.%1)").arg(extension);
    dialog.settings.defaultSuffix = extension;
    dialog.settings.initialDir = QCoreApplication::applicationDirPath();
}

std::filesystem::path LocalPath(const QString& fileName)
{
    return QFile::encodeName(fileName).toStdString();
}

// Clears a flag when the command that set it ends, however it ends.
class Raised {
public:
    explicit Raised(bool& flag) : flag_(flag) { flag_ = true; }
    ~Raised() { flag_ = false; }
    Raised(const Raised&) = delete;
    Raised& operator=(const Raised&) = delete;

private:
    bool& flag_;
};

}  // namespace

void MainWindow::SaveMapSnapshot()
{
    if (!history_.Loaded())
        return;
    PrepareSaveDialog(saveDialog_, QStringLiteral("bmp"));
    if (!saveDialog_.Execute(dialogs_, this))
        return;
    if (Result<> written = WriteMapSnapshot(maps_->WorkMap(), LocalPath(saveDialog_.FileName())); !written)
        dialogs_.ShowError(this, QString::fromStdString(written.error().message));
}

void MainWindow::SaveMovie()
{
    if (!history_.Loaded())
        return;
    // Compressing an earlier movie handles events, so this command can be
    // chosen again before that export has ended.
    if (savingMovie_) {
        dialogs_.ShowWarning(this, QString::fromUtf8(kExportRunningMessage));
        return;
    }
    const Raised saving(savingMovie_);
    PrepareSaveDialog(saveDialog_, QStringLiteral("avi"));
    if (saveDialog_.Execute(dialogs_, this)) {
        const std::filesystem::path movie = LocalPath(saveDialog_.FileName());
        movieWriter_.SetFileName(movie);
        movieWriter_.SetWidth(std::uint16_t(mapView_->Picture().width()));
        movieWriter_.SetHeight(std::uint16_t(mapView_->Picture().height()));
        // Each record is on screen, with its date, while its frames are written.
        const Result<> written =
            WriteHistoryMovie(history_, *maps_, movieWriter_, [this](std::int32_t record, const QImage& picture) {
                ShowRecord(record);
                mapView_->SetPicture(picture);
                repaint();
                return true;
            });
        if (written)
            RunCompressingResave(dialogs_, this, movie, compression_);
        else
            dialogs_.ShowWarning(this, QString::fromStdString(written.error().message));
    }
    ShowRecord(recordSlider_->value());
}

}  // namespace senki
