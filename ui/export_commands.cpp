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
void prepareSaveDialog(FileDialog& dialog, const QString& extension)
{
    dialog.settings.filter = QStringLiteral("*.%1 (*.%1)").arg(extension);
    dialog.settings.defaultSuffix = extension;
    dialog.settings.initialDir = QCoreApplication::applicationDirPath();
}

std::filesystem::path localPath(const QString& fileName)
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

void MainWindow::saveMapSnapshot()
{
    if (!history_.loaded())
        return;
    prepareSaveDialog(saveDialog_, QStringLiteral("bmp"));
    if (!saveDialog_.execute(dialogs_, this))
        return;
    if (Result<> written = writeMapSnapshot(maps_->workMap(), localPath(saveDialog_.fileName())); !written)
        dialogs_.showError(this, QString::fromStdString(written.error().message));
}

void MainWindow::saveMovie()
{
    if (!history_.loaded())
        return;
    // Compressing an earlier movie handles events, so this command can be
    // chosen again before that export has ended.
    if (savingMovie_) {
        dialogs_.showWarning(this, QString::fromUtf8(kExportRunningMessage));
        return;
    }
    const Raised saving(savingMovie_);
    prepareSaveDialog(saveDialog_, QStringLiteral("avi"));
    if (saveDialog_.execute(dialogs_, this)) {
        const std::filesystem::path movie = localPath(saveDialog_.fileName());
        movieWriter_.setFileName(movie);
        movieWriter_.setWidth(std::uint16_t(mapView_->picture().width()));
        movieWriter_.setHeight(std::uint16_t(mapView_->picture().height()));
        // Each record is on screen, with its date, while its frames are written.
        const Result<> written =
            writeHistoryMovie(history_, *maps_, movieWriter_, [this](std::int32_t record, const QImage& picture) {
                showRecord(record);
                mapView_->setPicture(picture);
                repaint();
                return true;
            });
        if (written)
            runCompressingResave(dialogs_, this, movie, compression_);
        else
            dialogs_.showWarning(this, QString::fromStdString(written.error().message));
    }
    showRecord(recordSlider_->value());
}

}  // namespace senki
