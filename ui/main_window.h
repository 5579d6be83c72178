#pragma once
// The viewer's window: the map view with the value chart beside it or in
// its place and the holdings chart in its place, the legend beside it, the
// timeline under it with auto-play at six speeds, the menus and the three
// map bitmaps. What is shown (the war, the record or a comparison, the
// look, the marks) is the Viewer's; the window builds the widgets and the menus and wires them
// to it: painting, loading, the calendar and the exports live in the
// libraries below, and the comparison, the names and the exports in
// controllers of their own.

#include "base/error.h"
#include "history/history_loader.h"
#include "history/history_store.h"
#include "map/owner_look.h"
#include "map/territory_maps.h"
#include "map/war_summary.h"
#include "ui/facts.h"
#include "ui/file_dialog.h"
#include "ui/viewer.h"

#include <QMainWindow>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedLayout;
class QTimer;

namespace senki {

class LatestRead;
class ChangeStrip;
class ChroniclePanel;
struct WarEvent;
class ComparisonController;
class Dialogs;
class ExportController;
class HoldingsChart;
class LegendPanel;
class MapPage;
class MapView;
class NamesController;
class SaveWatcher;
class TimelineSlider;
class YearScale;
class ValueChart;

// The caption before any record is shown.
inline constexpr const char* kInitialCaption = "トルメリア 戦記";
// The captions of the auto-play command once auto-play has started or stopped.
inline constexpr const char* kAutoPlayCaption = "自動";
inline constexpr const char* kStopCaption = "停止";

class MainWindow : public QMainWindow {
public:
    // The window on `baseMap`, showing every dialog and box through `dialogs`.
    MainWindow(Dialogs& dialogs, const QImage& baseMap, QWidget* parent = nullptr);
    ~MainWindow() override;

    // What File > "開く" does once a name is chosen: reads the save on a
    // worker thread (the window goes on meanwhile), then takes it and shows
    // record 0. A save being read gives way to it.
    void openFile(const QString& fileName);
    // Shows record `index` (0..lastIndex()): the viewer's record, which the
    // map, the caption, the charts, the legend and the slider follow.
    void showRecord(std::int32_t index);
    // One step of auto-play: the next record, stopping at the slider's end.
    void playNextRecord();
    // Takes the size, place and view remembered from the last run.
    void restoreLayout();
    // Reads the open save again after the game wrote to it, on a worker
    // thread: new records appear, the record shown stays (or follows the end
    // when it was at the end). A file half written or damaged keeps the last
    // good history. Asked while a save is being read, it reads once that is
    // done, so that the game's last write is always read.
    void reloadHistory();
    // Makes `file` the names file in use (senki --names), or the one of the
    // next save opened while none is; a box tells why a file cannot be read.
    void useNamesFile(const QString& file);

    const Viewer& viewer() const { return *viewer_; }
    const HistoryStore& history() const { return viewer_->history(); }
    const WarSummary& summary() const { return viewer_->summary(); }
    const TerritoryMaps& maps() const { return *maps_; }
    const OwnerLook& look() const { return viewer_->look(); }
    bool autoPlaying() const { return autoPlaying_; }
    // From openFile() or reloadHistory() until what was read is taken.
    bool readingSave() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildControls();
    // The first size and place: most of the screen's free area, in its middle.
    void placeOnScreen();
    // The legend's width: what the map leaves of the window's, at least its narrowest.
    void fitBesideMap();
    QWidget* buildWelcome(QWidget* parent);
    void buildMenus();
    // Runs a command: an error it raises ends it and reaches the error box.
    template <typename Command>
    void run(Command&& command);
    void wire(QAction* action, void (MainWindow::*command)());
    QAction* addCommand(QMenu* menu, const char* caption, const char* name, void (MainWindow::*command)(),
                        const QKeySequence& keys = {});

    // The commands; the exports and the comparison are their controllers'.
    void openSave();
    void fillRecentFilesMenu();
    void saveMapSnapshot();
    void saveMovie();
    void shareMovie();
    void exportWarPage();
    void toggleAutoPlay();
    // Auto-play starts or stops: the timer, the menu command's caption (the
    // mode now in force) and the play button's (the action it will take).
    void setAutoPlaying(bool on);
    void showMapView();
    void showChartView();
    void showMapAndChartView();
    void showHoldingsView();
    // Puts `view` in the map's place, with the value chart beside the map or not.
    void showView(QWidget* view, bool chartBesideMap);
    void goToNextChange();
    void goToPreviousChange();
    void goToRecord();
    void goToNextEvent();
    void goToPreviousEvent();
    // Shows the first record of `event`, its provinces marked.
    void goToEvent(const WarEvent& event);
    void slowDown();
    void speedUp();
    void setSpeed(int index);
    void zoomTo(int zoom);
    void showHovered(std::optional<QPoint> pixel);
    // The comparison (its panel goes `beside` the map) and the exports, and
    // what the window does for them.
    void buildControllers(QBoxLayout* beside);
    void compareWithRecord();
    // Shows the viewer's record again, which ends a comparison.
    void leaveComparison();
    // What follows the viewer: its war, its record, its look and its marks.
    void listenToViewer();
    void showWar();
    // The slider to the viewer's record, and the record painted.
    void showViewerRecord();
    // The map, the caption, the date, the charts and the legend of `index`:
    // the viewer's record, or one a movie being written shows.
    void paintRecord(std::int32_t index);
    // Everything that names or colours an owner, again after the names changed.
    void showLook();
    // The marks 表示 has checked, to the viewer.
    void markFromMenu();

    // A save as a worker reads it: the file's contents and, when it holds a
    // history, the history's store and summary, made on the worker too.
    struct ReadSave {
        SaveFileContents contents;
        HistoryStore history;
        WarSummary summary;
    };
    // Reads `fileName` on a worker thread and hands what it read to `done`
    // on the window's thread.
    void readSave(const QString& fileName, std::function<void(Result<ReadSave>)> done);
    // Takes a save read for opening: its war to the viewer, at its first
    // record; a file without history gets the loader's box and changes nothing.
    // False when the file could not be read (the error box has said why):
    // what was shown stays.
    bool takeSave(const QString& fileName, Result<ReadSave> read);
    // Takes the open save read again.
    void takeSaveReadAgain(Result<ReadSave> read);
    // The record shown of the open save, kept for when it is opened again:
    // the one offered while the player has shown no other.
    void rememberShownRecord();
    // Offers the record the open save showed when it was last shown, in the
    // status bar, until another record is shown.
    void offerLastShown();
    void withdrawLastShown();

    Dialogs& dialogs_;
    Viewer* viewer_;                   // what is shown
    QStackedLayout* views_ = nullptr;  // the map's page, or a chart in its place
    MapPage* mapPage_ = nullptr;       // the map view, and the value chart beside it in マップ+表
    ValueChart* mapChart_ = nullptr;
    ValueChart* valueChart_ = nullptr;
    HoldingsChart* holdingsChart_ = nullptr;
    MapView* mapView_ = nullptr;
    LegendPanel* legend_ = nullptr;
    ChroniclePanel* chronicle_ = nullptr;
    QWidget* besideMap_ = nullptr;     // the legend and the chronicle, whose place the comparison takes
    QHBoxLayout* timeline_ = nullptr;  // under the map: the play button, the date and the slider
    TimelineSlider* recordSlider_ = nullptr;
    ChangeStrip* changeStrip_ = nullptr;
    YearScale* yearScale_ = nullptr;
    QLabel* dateLabel_ = nullptr;                // the date of the record shown, large
    QPushButton* playButton_ = nullptr;          // names the action it will take
    QWidget* welcome_ = nullptr;                 // how to open a save, until one is open
    QPushButton* lastShownButton_ = nullptr;     // goes back to offeredRecord_
    std::optional<std::int32_t> offeredRecord_;  // what the open save showed when last shown
    QTimer* playTimer_ = nullptr;
    SaveWatcher* saveWatcher_ = nullptr;
    LatestRead* saveReader_ = nullptr;   // the save read last is the one taken
    bool readAgainAfter_ = false;        // the open save changed while another read was under way
    QAction* autoPlayAction_ = nullptr;  // a command in the menu bar itself
    QAction* mapAndChartViewAction_ = nullptr;
    QAction* highlightChangesAction_ = nullptr;
    QAction* frontLinesAction_ = nullptr;
    QActionGroup* speeds_ = nullptr;
    QActionGroup* viewActions_ = nullptr;
    QMenu* recentFilesMenu_ = nullptr;
    QAction* compareAction_ = nullptr;  // enabled once a history is loaded
    FileDialog openDialog_{FileDialogSettings::Kind::Open};
    ComparisonController* comparison_ = nullptr;
    ExportController* exports_ = nullptr;
    NamesController* names_ = nullptr;

    std::unique_ptr<TerritoryMaps> maps_;  // BaseMap, WorkMap, ChartBackMap
    bool autoPlaying_ = false;
    int speedIndex_ = 2;  // ×1
};

}  // namespace senki
