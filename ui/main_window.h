#pragma once
// The viewer's window: the map view and the value chart in its place, the
// timeline slider with auto-play, the menus, the three map bitmaps and the
// history store. The window only wires: painting, loading, the calendar and
// the exports live in the libraries below.

#include "codec/compression_options.h"
#include "history/history_store.h"
#include "map/territory_maps.h"
#include "movie/movie_writer.h"
#include "ui/file_dialog.h"

#include <QMainWindow>

#include <cstdint>
#include <memory>

class QAction;
class QSlider;
class QTimer;

namespace senki {

class Dialogs;
class MapView;
class ValueChart;

// The caption before any record is shown.
inline constexpr const char* kInitialCaption = "トルメリア 戦記";
// The captions of the auto-play command once auto-play has started or stopped.
inline constexpr const char* kAutoPlayCaption = "自動";
inline constexpr const char* kStopCaption = "停止";
// Shown when a movie is asked for while an earlier one is still being saved.
inline constexpr const char* kExportRunningMessage = "ムービーの保存が終わるまでお待ちください.";

class MainWindow : public QMainWindow {
public:
    // The window on `baseMap`, showing every dialog and box through `dialogs`.
    MainWindow(Dialogs& dialogs, const QImage& baseMap, QWidget* parent = nullptr);
    ~MainWindow() override;

    // What File > "開く" does once a name is chosen: load, then show record 0.
    void openFile(const QString& fileName);
    // Reads a save file into the store and sets the slider's range; a file
    // without history gets the loader's box and changes nothing. False when
    // the file could not be read (the error box has said why): what was
    // shown stays.
    bool loadHistory(const QString& fileName);
    // Puts record `index` (0..LastIndex) on display: map, caption and chart.
    void showRecord(std::int32_t index);
    // One step of auto-play: the next record, stopping at the slider's end.
    void playNextRecord();

    const HistoryStore& history() const { return history_; }
    const TerritoryMaps& maps() const { return *maps_; }
    bool autoPlaying() const { return autoPlaying_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    // Runs a command: an error it raises ends it and reaches the error box.
    template <typename Command>
    void run(Command&& command);
    void wire(QAction* action, void (MainWindow::*command)());

    // The commands.
    void openSave();
    void saveMapSnapshot();
    void saveMovie();
    void shareMovie();
    void toggleAutoPlay();
    void showMapView();
    void showChartView();
    void showMapAndChartView();
    void showSliderRecord();

    // The display step after a load: slider to 0 and record 0 shown.
    void showFirstRecord();
    void fixWindowSize();

    Dialogs& dialogs_;
    ValueChart* valueChart_ = nullptr;  // in the map view's place
    MapView* mapView_ = nullptr;
    QSlider* recordSlider_ = nullptr;
    QTimer* playTimer_ = nullptr;
    QAction* autoPlayAction_ = nullptr;  // a command in the menu bar itself
    QAction* mapAndChartViewAction_ = nullptr;
    FileDialog openDialog_{FileDialogSettings::Kind::Open};
    FileDialog saveDialog_{FileDialogSettings::Kind::Save};  // shared by the snapshot and the AVI movie
    FileDialog shareDialog_{FileDialogSettings::Kind::Save};

    std::unique_ptr<TerritoryMaps> maps_;  // BaseMap, WorkMap, ChartBackMap
    HistoryStore history_;                 // HistoryData, LastIndex, SeriesTable, Loaded
    bool autoPlaying_ = false;
    // The movie export: full frames at 16 bits and 30 frames a second, then
    // compressed with the codec the user chooses, offered again next time.
    MovieWriter movieWriter_;
    CompressionOptions compression_;
    bool savingMovie_ = false;
};

}  // namespace senki
