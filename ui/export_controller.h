#pragma once
// File > "今のマップを保存", "ムービーで保存", "共有用に書き出す..." and
// "HTMLで書き出す...": each asks for its choices and its file, writes it,
// and tells the user what failed. The window owns it, hands each command
// what it shows, and shows what the controller tells it.

#include "ui/file_dialog.h"
#include "ui/open_save_guard.h"

#include <QImage>
#include <QObject>

#include <cstdint>

class QWidget;

namespace senki {

class CompressingResave;
class Dialogs;
class HistoryStore;
class TerritoryPainter;
class WarSummary;

// Shown when a movie is asked for while an earlier one is still being saved.
inline constexpr const char* kExportRunningMessage = "ムービーの保存が終わるまでお待ちください.";

class ExportController : public QObject {
    Q_OBJECT
public:
    // Shows its dialogs and boxes over `owner`, which also owns it.
    ExportController(Dialogs& dialogs, QWidget* owner, OpenSave openSave);

    // `map` (the record shown) as a BMP snapshot.
    void saveMapSnapshot(const HistoryStore& history, const QImage& map);
    // The whole war as the viewer's own AVI movie of `frameSize` frames,
    // each record shown as it is written (recordWritten) while a progress
    // window offers to stop, then compressed with the codec the user chooses.
    void saveMovie(const HistoryStore& history, const TerritoryPainter& painter, QSize frameSize);
    // A movie to share, in the format and with the choices of the share dialog.
    void shareMovie(const HistoryStore& history, const WarSummary& summary, const TerritoryPainter& painter);
    // The war page.
    void exportWarPage(const HistoryStore& history);
    // Whether a movie is being made from the history given to it, which must
    // stay as it is until then.
    bool busy() const { return savingMovie_; }

signals:
    // The AVI movie has written the frames of `record`, which show `picture`.
    void recordWritten(std::int32_t record, const QImage& picture);
    // The AVI movie is over, made or not: the window shows its record again.
    void movieEnded();
    // An export is done, in words for the status bar.
    void exported(const QString& message);

private:
    // True, after telling the user, while a movie is being saved.
    bool movieUnderWay();
    bool outputIsOpenSave(const std::filesystem::path& output);

    Dialogs& dialogs_;
    QWidget* owner_;
    OpenSave openSave_;
    CompressingResave* resave_;
    FileDialog snapshotDialog_{FileDialogSettings::Kind::Save};
    FileDialog movieDialog_{FileDialogSettings::Kind::Save};
    FileDialog shareDialog_{FileDialogSettings::Kind::Save};
    FileDialog warPageDialog_{FileDialogSettings::Kind::Save};
    bool savingMovie_ = false;
};

}  // namespace senki
