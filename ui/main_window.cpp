/*
 * Builds the main window around a Viewer that holds the open war and the record shown. The slider,
 * menus, play timer and panels call into the Viewer, and the window redraws when its signals come
 * back (warChanged, recordChanged, lookChanged, marksChanged). Saves are read off the window's
 * thread through LatestRead, then handed to takeSave or takeSaveReadAgain, and they are read again
 * when SaveWatcher reports a change. Exports, comparison and naming go to their controllers. Most
 * handlers pass their command through run. The layout keeps the map's aspect ratio and gives the
 * width it leaves to the legend and chronicle.
 */
#include "ui/main_window.h"

#include "history/calendar.h"
#include "history/history_loader.h"
#include "map/base_map.h"
#include "map/pixel_image.h"
#include "ui/app_settings.h"
#include "ui/chronicle_panel.h"
#include "ui/command_guard.h"
#include "ui/comparison_controller.h"
#include "ui/dialogs.h"
#include "ui/export_controller.h"
#include "ui/facts.h"
#include "ui/holdings_chart.h"
#include "ui/latest_read.h"
#include "ui/legend_panel.h"
#include "ui/map_page.h"
#include "ui/map_view.h"
#include "ui/names_controller.h"
#include "ui/plain_text.h"
#include "ui/save_watcher.h"
#include "ui/timeline_slider.h"
#include "ui/value_chart.h"
#include "ui/viewer.h"
#include "ui/welcome_panel.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace senki {

namespace {

// The legend's narrowest; it takes the width the map leaves, up to a share of the window's.
constexpr int kLegendWidth = 240;
// With a 1000-pixel client the legend is at most 400 pixels wide, unless that is under
// kLegendWidth.
constexpr double kLegendShareAtMost = 0.4;
// The map with the chart beside it (マップ+表) wants this many times the map's width.
constexpr double kMapAndChartWidths = 1.5;
// The window's first size: this share of the screen's free area, in its middle.
constexpr double kFirstScreenShare = 0.85;
// Until a history is loaded, the slider moves over 0 to 10.
constexpr int kInitialMaximum = 10;
// Records past this many get a tick a year, not one each.
constexpr int kTickEveryRecordUpTo = 255;
// The slider's tick interval for wars longer than kTickEveryRecordUpTo (see showWar).
constexpr int kRecordsAYear = 24;
constexpr int kDatePixels = 20;
constexpr int kButtonPadding = 24;
// The play button names the action it will take.
constexpr const char* kPlayButtonCaption = "▶ 再生";
constexpr const char* kPauseButtonCaption = "❚❚ 一時停止";

// Every caption literal here is UTF-8, which fromUtf8 decodes.
QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

}  // namespace

// The order matters. buildControls creates mapView_ and the controllers. buildMenus reads
// mapView_'s chosen zoom. The base map must be on the view before TerritoryMaps is built from the
// view's picture. placeOnScreen needs the finished layout's minimumSizeHint.
MainWindow::MainWindow(Dialogs& dialogs, const QImage& baseMap, QWidget* parent)
    : QMainWindow(parent),
      dialogs_(dialogs),
      viewer_(new Viewer(this))
{
    buildControls();
    buildMenus();
    mapView_->setPicture(baseMap);
    maps_ = std::make_unique<TerritoryMaps>(mapView_->picture());
    // Selects the map page and sizes the legend column once, before the window has its first size.
    showMapView();
    placeOnScreen();
    recordSlider_->setFocus();
}

MainWindow::~MainWindow() = default;

void MainWindow::placeOnScreen()
{
    const QRect screen = this->screen()->availableGeometry();
    // A 1920×1040 free area gives a first size of 1632×884, never smaller than the layout allows,
    // centred on the screen.
    const QSize first = (QSizeF(screen.size()) * kFirstScreenShare).toSize().expandedTo(minimumSizeHint());
    resize(first);
    move(screen.center() - QPoint(first.width() / 2, first.height() / 2));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only the client's resizes matter: the map's width follows its height, so each resize shares
    // out the width again.
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        fitBesideMap();
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::fitBesideMap()
{
    // The map (and its chart in マップ+表) as large as the client's height
    // allows; the legend and the chronicle take the width it leaves. The
    // charts shown alone leave the legend its narrowest.
    const QWidget* client = centralWidget();
    // The map gets the client's height less the timeline row.
    const int height = client->height() - timeline_->sizeHint().height();
    double mapWidths = 0;
    if (views_->currentWidget() == mapPage_)
        mapWidths = mapPage_->chartShown() ? kMapAndChartWidths : 1.0;
    const QSize map = mapView_->picture().size();
    // A 1000×500 map at a height of 600 is 1200 wide, or 1800 with its chart. In a 1600-wide
    // client wanted is then 400, or -200, which the clamp raises to kLegendWidth.
    const int wanted = client->width() - int(height * mapWidths * map.width() / map.height());
    const int width =
        std::clamp(wanted, kLegendWidth, std::max(kLegendWidth, int(client->width() * kLegendShareAtMost)));
    besideMap_->setFixedWidth(width);
    // The comparison's panel takes the same width as the legend column.
    comparison_->setPanelWidth(width);
}

// Wraps a command in runGuarded with the window's dialogs and this window; most handlers here go
// through it.
template <typename Command>
void MainWindow::run(Command&& command)
{
    runGuarded(dialogs_, this, std::forward<Command>(command));
}

void MainWindow::wire(QAction* action, void (MainWindow::*command)())
{
    // The member pointer is captured by value and called on this window each time the action
    // fires.
    connect(action, &QAction::triggered, this, [this, command] { run([this, command] { (this->*command)(); }); });
}

QAction* MainWindow::addCommand(QMenu* menu, const char* caption, const char* name, void (MainWindow::*command)(),
                                const QKeySequence& keys)
{
    QAction* action = menu->addAction(text(caption));
    action->setObjectName(QLatin1String(name));
    action->setShortcut(keys);
    wire(action, command);
    return action;
}

void MainWindow::buildControls()
{
    setWindowTitle(text(kInitialCaption));
    QFont font;
    // The first of these families that is installed is used.
    font.setFamilies({text("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")});
    font.setPixelSize(12);
    setFont(font);

    auto* client = new QWidget(this);
    client->setBackgroundRole(QPalette::Button);
    client->setAutoFillBackground(true);
    setCentralWidget(client);

    // The map view with the value chart beside it when asked, and the
    // charts that take its place.
    auto* viewArea = new QWidget(client);
    // The map page, the value chart and the holdings chart share one place; showView switches
    // between them.
    views_ = new QStackedLayout(viewArea);
    mapView_ = new MapView;
    mapView_->setObjectName(QStringLiteral("mapView"));
    mapChart_ = new ValueChart;
    mapChart_->setObjectName(QStringLiteral("mapChart"));
    mapPage_ = new MapPage(mapView_, mapChart_, viewArea);
    valueChart_ = new ValueChart(viewArea);
    valueChart_->setObjectName(QStringLiteral("valueChart"));
    holdingsChart_ = new HoldingsChart(viewer_->look(), viewArea);
    for (QWidget* view :
         {static_cast<QWidget*>(mapPage_), static_cast<QWidget*>(valueChart_), static_cast<QWidget*>(holdingsChart_)})
        views_->addWidget(view);
    // The view area never shrinks below half the map's size.
    viewArea->setMinimumSize(kMapWidth / 2, kMapHeight / 2);
    connect(mapView_, &MapView::hovered, this, &MainWindow::showHovered);

    // Beside the map: the legend, and the chronicle under it.
    legend_ = new LegendPanel(viewer_->look(), client);
    chronicle_ = new ChroniclePanel(viewer_->look(), client);
    connect(chronicle_, &ChroniclePanel::eventChosen, this,
            [this](const WarEvent& event) { run([this, event] { goToEvent(event); }); });
    // Each listing of the chronicle hands the first record of every event to the change strip.
    connect(chronicle_, &ChroniclePanel::eventsListed, this, [this] {
        std::vector<std::int32_t> starts;
        for (const WarEvent& event : chronicle_->events())
            starts.push_back(event.from);
        changeStrip_->setEventRecords(std::move(starts));
    });
    besideMap_ = new QWidget(client);
    besideMap_->setObjectName(QStringLiteral("besideMap"));
    besideMap_->setFixedWidth(kLegendWidth);  // until the window has its size
    auto* chronicleHeading = new QLabel(text("戦記"), besideMap_);
    chronicleHeading->setBuddy(chronicle_);
    auto* beside = new QVBoxLayout(besideMap_);
    beside->setContentsMargins(0, 0, 0, 0);
    beside->setSpacing(2);
    beside->addWidget(legend_, 3);
    beside->addWidget(chronicleHeading);
    beside->addWidget(chronicle_, 2);
    // As high as the map beside it: the lists scroll rather than make the window taller.
    besideMap_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    for (QAbstractItemView* list :
         {static_cast<QAbstractItemView*>(legend_), static_cast<QAbstractItemView*>(chronicle_)})
        list->setMinimumHeight(list->fontMetrics().height() * 3);

    recordSlider_ = new TimelineSlider(client);
    recordSlider_->setObjectName(QStringLiteral("recordSlider"));
    recordSlider_->setRange(0, kInitialMaximum);
    recordSlider_->setSingleStep(1);
    // A page step of 1 makes Page Up and Page Down move one record, like the arrows.
    recordSlider_->setPageStep(1);
    recordSlider_->setTickPosition(QSlider::TicksBelow);
    recordSlider_->setTickInterval(1);
    // The slider moves the viewer, and follows it (showViewerRecord).
    connect(recordSlider_, &QSlider::valueChanged, this,
            [this] { run([this] { viewer_->show(recordSlider_->value()); }); });
    changeStrip_ = new ChangeStrip(recordSlider_, client);
    yearScale_ = new YearScale(recordSlider_, client);

    // Beside the timeline: the play button, naming what it will do, and the
    // date of the record shown, in view however the window is placed.
    playButton_ = new QPushButton(text(kPlayButtonCaption), client);
    playButton_->setObjectName(QStringLiteral("playButton"));
    playButton_->setFocusPolicy(Qt::NoFocus);  // the keys stay with the timeline
    playButton_->setEnabled(false);            // until there is a war to play
    // Fixed at the width of the pause caption plus padding, so the button keeps its width as its
    // caption switches.
    playButton_->setFixedWidth(playButton_->fontMetrics().horizontalAdvance(text(kPauseButtonCaption)) +
                               kButtonPadding);
    connect(playButton_, &QPushButton::clicked, this, [this] { run([this] { toggleAutoPlay(); }); });
    dateLabel_ = new QLabel(client);
    dateLabel_->setObjectName(QStringLiteral("dateLabel"));
    QFont dateFont = this->font();
    dateFont.setPixelSize(kDatePixels);
    dateFont.setBold(true);
    dateLabel_->setFont(dateFont);
    // Sized for a sample date in the bold 20-pixel font, so the label keeps its width as dates
    // change.
    dateLabel_->setFixedWidth(QFontMetrics(dateFont).horizontalAdvance(QStringLiteral("0000/00/下旬")) +
                              kButtonPadding);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(4);
    top->addWidget(viewArea, 1);
    top->addWidget(besideMap_);
    // The comparison controller gets this row, in which it places its panel.
    buildControllers(top);
    auto* timeline = new QVBoxLayout;
    timeline->setSpacing(0);
    timeline->addWidget(changeStrip_);
    timeline->addWidget(recordSlider_);
    timeline->addWidget(yearScale_);
    timeline_ = new QHBoxLayout;
    timeline_->setContentsMargins(4, 2, 0, 0);
    timeline_->setSpacing(6);
    timeline_->addWidget(playButton_);
    timeline_->addWidget(dateLabel_);
    timeline_->addLayout(timeline, 1);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 2);
    layout->setSpacing(0);
    layout->addLayout(top, 1);
    layout->addLayout(timeline_);
    // Resizes of the client reach eventFilter, which fits the legend column again.
    client->installEventFilter(this);
    lastShownButton_ = new QPushButton(client);
    lastShownButton_->setObjectName(QStringLiteral("lastShownButton"));
    lastShownButton_->setFocusPolicy(Qt::NoFocus);
    lastShownButton_->hide();
    // offeredRecord_ is copied before run, so withdrawing the offer when the record changes does
    // not touch the record being shown.
    connect(lastShownButton_, &QPushButton::clicked, this, [this] {
        if (const std::optional<std::int32_t> record = offeredRecord_)
            run([this, record] { viewer_->show(*record); });
    });
    // Permanent, so status messages do not cover it.
    statusBar()->addPermanentWidget(lastShownButton_);
    welcome_ = buildWelcome(viewArea);

    playTimer_ = new QTimer(this);
    playTimer_->setObjectName(QStringLiteral("playTimer"));
    playTimer_->setInterval(kRecordMilliseconds);
    // Each tick shows the next record through playNextRecord, which also stops play at the last
    // record.
    connect(playTimer_, &QTimer::timeout, this, [this] { run([this] { playNextRecord(); }); });

    saveWatcher_ = new SaveWatcher(this);
    // A movie being made has a copy of the war of its own: the save is read at once.
    connect(saveWatcher_, &SaveWatcher::changed, this, [this] { run([this] { reloadHistory(); }); });
    // Parented to the window; its destructor drops any read still under way.
    saveReader_ = new LatestRead(this);
    listenToViewer();

    openDialog_.settings.filter = text("ノルテム(トルメリア1.01以降) (*.sav)");
    // The open dialog offers only .sav names; offeredName turns any other extension into .sav.
    openDialog_.settings.defaultSuffix = QStringLiteral("sav");

    // Drops come in through dragEnterEvent and dropEvent.
    setAcceptDrops(true);
}

QWidget* MainWindow::buildWelcome(QWidget* parent)
{
    auto* welcome = new WelcomePanel(parent);
    // The panel lists the recent files as they are when it is built.
    welcome->showRecentFiles(recentFiles());
    connect(welcome, &WelcomePanel::openRequested, this, [this] { run([this] { openSave(); }); });
    connect(welcome, &WelcomePanel::recentFileRequested, this, &MainWindow::openFile);
    return welcome;
}

void MainWindow::buildMenus()
{
    // The items that the window always had carry no '&' and no shortcut;
    // the ones made for long wars have their keys.
    QMenu* fileMenu = menuBar()->addMenu(text("ファイル"));
    fileMenu->setObjectName(QStringLiteral("fileMenu"));
    addCommand(fileMenu, "開く", "openAction", &MainWindow::openSave);
    recentFilesMenu_ = fileMenu->addMenu(text("最近使ったファイル"));
    recentFilesMenu_->setObjectName(QStringLiteral("recentFilesMenu"));
    // Read when it opens: another window may have opened a save since.
    connect(recentFilesMenu_, &QMenu::aboutToShow, this, &MainWindow::fillRecentFilesMenu);
    addCommand(fileMenu, "今のマップを保存", "saveMapAction", &MainWindow::saveMapSnapshot);
    addCommand(fileMenu, "ムービーで保存", "saveMovieAction", &MainWindow::saveMovie);
    addCommand(fileMenu, "共有用に書き出す...", "shareMovieAction", &MainWindow::shareMovie);
    addCommand(fileMenu, "HTMLで書き出す...", "warPageAction", &MainWindow::exportWarPage);
    fileMenu->addSeparator();
    QAction* openNames = fileMenu->addAction(text("名前ファイルを開く..."));
    openNames->setObjectName(QStringLiteral("openNamesAction"));
    connect(openNames, &QAction::triggered, this, [this] { run([this] { names_->openNamesFile(); }); });
    QAction* saveNames = fileMenu->addAction(text("名前ファイルを保存..."));
    saveNames->setObjectName(QStringLiteral("saveNamesAction"));
    connect(saveNames, &QAction::triggered, this, [this] { run([this] { names_->saveNamesFile(); }); });
    fileMenu->addSeparator();
    QAction* exitAction = fileMenu->addAction(text("終了"));
    exitAction->setObjectName(QStringLiteral("exitAction"));
    // Closes the window, so closeEvent's clean-up runs.
    connect(exitAction, &QAction::triggered, this, &QWidget::close);

    QMenu* viewMenu = menuBar()->addMenu(text("表示"));
    viewMenu->setObjectName(QStringLiteral("viewMenu"));
    viewActions_ = new QActionGroup(this);
    viewActions_->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    QAction* mapViewAction = addCommand(viewMenu, "マップ", "mapViewAction", &MainWindow::showMapView);
    QAction* chartViewAction = addCommand(viewMenu, "表", "chartViewAction", &MainWindow::showChartView);
    mapAndChartViewAction_ =
        addCommand(viewMenu, "マップ+表", "mapAndChartViewAction", &MainWindow::showMapAndChartView);
    QAction* holdingsViewAction = addCommand(viewMenu, "勢力", "holdingsViewAction", &MainWindow::showHoldingsView);
    for (QAction* view : {mapViewAction, chartViewAction, mapAndChartViewAction_, holdingsViewAction}) {
        view->setCheckable(true);
        viewActions_->addAction(view);
    }
    // Checked to match showMapView, which the constructor calls after buildMenus.
    mapViewAction->setChecked(true);
    viewMenu->addSeparator();
    highlightChangesAction_ = viewMenu->addAction(text("変化を強調"));
    highlightChangesAction_->setObjectName(QStringLiteral("highlightChangesAction"));
    highlightChangesAction_->setCheckable(true);
    connect(highlightChangesAction_, &QAction::toggled, this, [this] { run([this] { markFromMenu(); }); });
    frontLinesAction_ = viewMenu->addAction(text("前線を強調"));
    frontLinesAction_->setObjectName(QStringLiteral("frontLinesAction"));
    frontLinesAction_->setCheckable(true);
    connect(frontLinesAction_, &QAction::toggled, this, [this] { run([this] { markFromMenu(); }); });
    viewMenu->addSeparator();
    // The zooms, 画面に合わせる first: Ctrl+0 to Ctrl+3.
    const char* zoomCaptions[] = {"画面に合わせる", "等倍", "2 倍", "3 倍"};
    auto* zooms = new QActionGroup(this);
    // Each zoom's number indexes zoomCaptions and picks its Ctrl+digit shortcut.
    for (int zoom = kFitZoom; zoom <= kLargestZoom; ++zoom) {
        QAction* action = viewMenu->addAction(text(zoomCaptions[zoom]));
        action->setObjectName(zoom == kFitZoom ? QStringLiteral("fitZoomAction")
                                               : QStringLiteral("zoom%1Action").arg(zoom));
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + zoom)));
        action->setCheckable(true);
        action->setChecked(zoom == mapView_->chosenZoom());
        zooms->addAction(action);
        connect(action, &QAction::triggered, this, [this, zoom] { run([this, zoom] { zoomTo(zoom); }); });
    }

    QMenu* goMenu = menuBar()->addMenu(text("移動"));
    goMenu->setObjectName(QStringLiteral("goMenu"));
    addCommand(goMenu, "次の変化", "nextChangeAction", &MainWindow::goToNextChange,
               QKeySequence(Qt::CTRL | Qt::Key_Right));
    addCommand(goMenu, "前の変化", "previousChangeAction", &MainWindow::goToPreviousChange,
               QKeySequence(Qt::CTRL | Qt::Key_Left));
    addCommand(goMenu, "次の出来事", "nextEventAction", &MainWindow::goToNextEvent,
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Right));
    addCommand(goMenu, "前の出来事", "previousEventAction", &MainWindow::goToPreviousEvent,
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Left));
    addCommand(goMenu, "日付を指定...", "goToRecordAction", &MainWindow::goToRecord,
               QKeySequence(Qt::CTRL | Qt::Key_G));
    compareAction_ = addCommand(goMenu, "比較...", "compareAction", &MainWindow::compareWithRecord,
                                QKeySequence(Qt::CTRL | Qt::Key_D));
    // Disabled until showWar, since there is nothing to compare before a war is loaded.
    compareAction_->setEnabled(false);
    goMenu->addSeparator();
    addCommand(goMenu, "再生 / 一時停止", "playPauseAction", &MainWindow::toggleAutoPlay, QKeySequence(Qt::Key_Space));

    QMenu* speedMenu = menuBar()->addMenu(text("速度"));
    speedMenu->setObjectName(QStringLiteral("speedMenu"));
    speeds_ = new QActionGroup(this);
    const char* speedCaptions[] = {"×¼", "×½", "×1", "×2", "×4", "×8"};
    // kSpeeds and speedCaptions are indexed together, so they must hold the same number of
    // entries.
    for (int index = 0; index < int(std::size(kSpeeds)); ++index) {
        QAction* action = speedMenu->addAction(text(speedCaptions[index]));
        action->setObjectName(QStringLiteral("speed%1Action").arg(index));
        action->setCheckable(true);
        action->setChecked(index == speedIndex_);
        speeds_->addAction(action);
        connect(action, &QAction::triggered, this, [this, index] { setSpeed(index); });
    }
    speedMenu->addSeparator();
    addCommand(speedMenu, "遅く", "slowerAction", &MainWindow::slowDown, QKeySequence(Qt::Key_BracketLeft));
    addCommand(speedMenu, "速く", "fasterAction", &MainWindow::speedUp, QKeySequence(Qt::Key_BracketRight));

    // Placed on the menu bar itself, so clicking it runs the command at once, with no menu under
    // it.
    autoPlayAction_ = menuBar()->addAction(text(kAutoPlayCaption));
    autoPlayAction_->setObjectName(QStringLiteral("autoPlayAction"));
    wire(autoPlayAction_, &MainWindow::toggleAutoPlay);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The close is never refused. Auto-play ends here so that no tick reaches
    // a closed window; the maps and the store go with the window object. A
    // movie under way stops and leaves nothing behind.
    playTimer_->stop();
    autoPlaying_ = false;
    // Stops any movie before the window's state is saved.
    exports_->stop();
    leaveComparison();  // the size remembered is the window's without the comparison's panel
    rememberShownRecord();
    const QAction* view = viewActions_->checkedAction();
    // The view is remembered by its action's object name, which restoreLayout matches.
    rememberWindowLayout({saveGeometry(), view ? view->objectName() : QString(), highlightChangesAction_->isChecked()});
    event->accept();
}

void MainWindow::buildControllers(QBoxLayout* beside)
{
    // Called each time an export or comparison checks its output file. It gives the paths of the
    // open save and of the names file, and an empty save path when no war is loaded.
    const OpenInputsSource openInputs = [this] {
        const auto pathOf = [](const QString& file) {
            return std::filesystem::path(QFile::encodeName(file).toStdString());
        };
        return OpenInputs{viewer_->loaded() ? pathOf(viewer_->save()) : std::filesystem::path(),
                          pathOf(names_->namesFile())};
    };
    comparison_ = new ComparisonController(dialogs_, {this, mapView_, mapPage_, views_, besideMap_, beside}, *viewer_,
                                           openInputs);
    connect(comparison_, &ComparisonController::leaveRequested, this, [this] { run([this] { leaveComparison(); }); });
    connect(comparison_, &ComparisonController::exported, this,
            [this](const QString& message) { statusBar()->showMessage(message); });

    exports_ = new ExportController(dialogs_, this, openInputs);
    // Each record is on screen, with its date, while its frames are written;
    // the viewer's record comes back once the movie is done.
    connect(exports_, &ExportController::recordWritten, this, [this](std::int32_t record, const QImage& picture) {
        // The movie works from its own copy of the war; a record this window's history does not
        // hold is not painted, only its picture shown.
        if (viewer_->history().holdsRecord(record))
            paintRecord(record);
        // The movie's picture replaces whatever paintRecord has just put on the view.
        mapView_->setPicture(picture);
    });
    connect(exports_, &ExportController::movieEnded, this, [this] { viewer_->showAgain(); });
    connect(exports_, &ExportController::exported, this,
            [this](const QString& message) { statusBar()->showMessage(message); });

    names_ = new NamesController(dialogs_, this, *viewer_);
    connect(names_, &NamesController::saved, this,
            [this](const QString& message) { statusBar()->showMessage(message); });
    connect(legend_, &LegendPanel::namingRequested, this,
            [this](std::uint8_t owner) { run([this, owner] { names_->nameOwner(owner); }); });
}

void MainWindow::listenToViewer()
{
    connect(viewer_, &Viewer::warChanged, this, [this] { run([this] { showWar(); }); });
    connect(viewer_, &Viewer::recordChanged, this, [this] { run([this] { showViewerRecord(); }); });
    connect(viewer_, &Viewer::lookChanged, this, [this] { run([this] { showLook(); }); });
    // Marks need only a repaint, and only when there is a war to paint.
    connect(viewer_, &Viewer::marksChanged, this, [this] {
        if (viewer_->loaded())
            run([this] { paintRecord(viewer_->record()); });
    });
}

void MainWindow::markFromMenu()
{
    // Both toggles are sent together, so a change to either one sends the full set.
    viewer_->setMarks({highlightChangesAction_->isChecked(), frontLinesAction_->isChecked()});
}

void MainWindow::showLook()
{
    const OwnerLook& look = viewer_->look();
    // The palette reaches the maps first, so the repaint below uses the new colours.
    maps_->setPalette(look.palette());
    legend_->refresh();
    chronicle_->refresh();
    for (ValueChart* chart : {valueChart_, mapChart_})
        chart->nameValues(look);
    // Without a war there is no chart or record to redraw.
    if (viewer_->loaded()) {
        holdingsChart_->showWar(viewer_->summary());
        holdingsChart_->markRecord(viewer_->record());
        paintRecord(viewer_->record());
    }
}

void MainWindow::useNamesFile(const QString& file)
{
    if (viewer_->loaded())
        names_->useNamesFile(file);
    else
        names_->giveNamesFile(file);
}

void MainWindow::saveMapSnapshot()
{
    // The snapshot takes workMap, which has none of the marks that paintRecord draws on the view's
    // own copy.
    exports_->saveMapSnapshot(*viewer_, maps_->workMap());
}

void MainWindow::saveMovie()
{
    // Movie frames are the size of the work map.
    exports_->saveMovie(*viewer_, maps_->painter(), maps_->workMap().size());
}

void MainWindow::shareMovie()
{
    exports_->shareMovie(*viewer_, maps_->painter());
}

void MainWindow::exportWarPage()
{
    exports_->exportWarPage(*viewer_);
}

void MainWindow::compareWithRecord()
{
    comparison_->compare(maps_->painter());
}

void MainWindow::leaveComparison()
{
    if (comparison_->active())
        viewer_->showAgain();  // which ends the comparison
}

void MainWindow::restoreLayout()
{
    const WindowLayout layout = rememberedWindowLayout();
    // A first run has no geometry and keeps the size placeOnScreen chose.
    if (!layout.geometry.isEmpty())
        restoreGeometry(layout.geometry);
    highlightChangesAction_->setChecked(layout.highlightChanges);
    for (QAction* view : viewActions_->actions())
        if (view->objectName() == layout.view)
            view->trigger();
}

void MainWindow::openSave()
{
    // Starts in the folder of the last save opened; openFile remembers that folder only after a
    // successful read.
    openDialog_.settings.initialDir = startingFolder(FolderRole::Saves);
    if (openDialog_.execute(dialogs_, this))
        openFile(openDialog_.fileName());
}

void MainWindow::fillRecentFilesMenu()
{
    recentFilesMenu_->clear();
    const QStringList files = recentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString& file = files[i];
        // The leading '&' makes each entry's number its access key.
        QAction* action = recentFilesMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(
            literalMenuText(QStringLiteral("%1  (%2)")
                                .arg(QFileInfo(file).fileName(), QDir::toNativeSeparators(QFileInfo(file).path())))));
        connect(action, &QAction::triggered, this, [this, file] { openFile(file); });
    }
    if (files.isEmpty()) {
        recentFilesMenu_->addAction(text("(なし)"))->setEnabled(false);
        return;
    }
    recentFilesMenu_->addSeparator();
    QAction* clear = recentFilesMenu_->addAction(text("一覧を消去"));
    // Removes only the files that were listed when the menu opened, captured by value.
    connect(clear, &QAction::triggered, this, [files] {
        for (const QString& file : files)
            removeRecentFile(file);
    });
}

void MainWindow::openFile(const QString& fileName)
{
    // A save being read gives way, abandoned and never waited for; if it was
    // the open save read again, that is done once this one is read and turns
    // out not to replace it.
    readAgainAfter_ = readAgainAfter_ || saveReader_->running();
    saveReader_->abandon();
    // The open dialog offers this file next time.
    openDialog_.setFileName(fileName);
    statusBar()->showMessage(text("%1 を読み込んでいます…").arg(QFileInfo(fileName).fileName()));
    // The callback reaches the window only if no newer read has been started, and no abandon
    // called, since this one.
    readSave(fileName, [this, fileName](Result<ReadSave> read) {
        statusBar()->clearMessage();
        rememberShownRecord();  // of the save shown until now
        run([&] {
            if (!takeSave(fileName, std::move(read))) {
                // A save that has gone leaves the list; one that failed to
                // read for another reason stays for another try.
                if (!QFileInfo::exists(fileName))
                    removeRecentFile(fileName);
                // A reload that waited on this read runs now, since the old save is still the one
                // shown.
                if (std::exchange(readAgainAfter_, false))
                    reloadHistory();
                return;
            }
            readAgainAfter_ = false;
            addRecentFile(fileName);
            rememberFolderOf(FolderRole::Saves, fileName);
            if (viewer_->loaded())
                names_->takeSave(fileName);
            // A file without history leaves the war open, shown from its start.
            viewer_->show(0);
            // Only when the war shown is this file's: a file without history leaves another save
            // on show, and no offer is made for it.
            if (viewer_->save() == fileName)
                offerLastShown();
        });
    });
}

bool MainWindow::readingSave() const
{
    return saveReader_->running();
}

void MainWindow::readSave(const QString& fileName, std::function<void(Result<ReadSave>)> done)
{
    // Encoded on the window's thread; the read's thread holds only the std::string.
    const std::string path = QFile::encodeName(fileName).toStdString();
    saveReader_->start<ReadSave>(
        [path]() -> Result<ReadSave> {
            Result<SaveFileContents> contents = readSaveFile(path);
            if (!contents)
                return fail(contents.error());
            ReadSave read{std::move(*contents), {}, {}};
            // What the window needs of a long war is worked out here, not on its thread.
            if (read.contents.hasHistory()) {
                read.history.replace(read.contents.historyArea);
                // Built from the history just filled, so both describe the same records.
                read.summary = WarSummary(read.history);
            }
            return read;
        },
        std::move(done));
}

bool MainWindow::takeSave(const QString& fileName, Result<ReadSave> read)
{
    if (!read) {
        dialogs_.showError(this, QString::fromStdString(read.error().message));
        return false;
    }
    if (!read->contents.hasHistory()) {
        dialogs_.showMessage(this, MessageKind::Plain, text(kNoHistoryCaption), text(kNoHistoryMessage));
        // True keeps the file in the recent list and carries on, leaving whatever war was already
        // open.
        return true;
    }
    // Watched before the war is taken, so changes from now on read it again.
    saveWatcher_->watch(fileName);
    viewer_->takeWar(std::move(read->history), std::move(read->summary), fileName, 0);
    return true;
}

void MainWindow::showWar()
{
    const WarSummary& summary = viewer_->summary();
    // One change count per record, for the strip over the slider.
    std::vector<int> changes(std::size_t(summary.records()));
    for (std::int32_t record = 0; record < summary.records(); ++record)
        changes[std::size_t(record)] = summary.changes(record);
    changeStrip_->setChanges(std::move(changes));
    {
        // The slider takes the viewer's record next.
        const QSignalBlocker following(recordSlider_);
        // A war whose last index is 300 ticks every 24 records; one whose last index is 255 ticks
        // every record.
        recordSlider_->setTickInterval(viewer_->history().lastIndex() > kTickEveryRecordUpTo ? kRecordsAYear : 1);
        recordSlider_->setMaximum(viewer_->history().lastIndex());
    }
    holdingsChart_->showWar(summary);
    chronicle_->findEvents(viewer_->history());
    yearScale_->setRecords(summary.records());
    welcome_->hide();
    compareAction_->setEnabled(true);
    playButton_->setEnabled(true);
}

void MainWindow::reloadHistory()
{
    if (saveWatcher_->fileName().isEmpty())
        return;  // no save open yet
    if (saveReader_->running()) {
        // Any read under way, of this file or another, puts the reload off until that read ends.
        readAgainAfter_ = true;
        return;
    }
    readSave(saveWatcher_->fileName(), [this](Result<ReadSave> read) {
        run([&] { takeSaveReadAgain(std::move(read)); });
        // Checked after the take, so a change that came in during the read is read again.
        if (std::exchange(readAgainAfter_, false))
            reloadHistory();
    });
}

void MainWindow::takeSaveReadAgain(Result<ReadSave> read)
{
    // A failed read, or a file caught half written against the size of the history shown, leaves
    // the war as it is and only reports the problem.
    if (!read || caughtHalfWritten(read->contents, viewer_->history().historyData().size())) {
        statusBar()->showMessage(
            text(kHalfWrittenMessage) +
            (read ? QString() : QStringLiteral(" (%1)").arg(QString::fromStdString(read.error().message))));
        return;
    }
    // The record shown stays, or follows the end when it was at the end.
    const std::int32_t record =
        viewer_->record() == viewer_->history().lastIndex() ? read->history.lastIndex() : viewer_->record();
    viewer_->takeWar(std::move(read->history), std::move(read->summary), viewer_->save(), record);
    const std::int32_t last = viewer_->history().lastIndex();
    statusBar()->showMessage(
        QString::fromUtf8(kReloadedMessage).arg(QString::fromStdString(recordDateText(last))).arg(last + 1));
}

void MainWindow::rememberShownRecord()
{
    // While the last-shown offer is pending, the offered record is stored instead of the one the
    // save opened at.
    if (viewer_->loaded())
        rememberRecord(viewer_->save(), offeredRecord_.value_or(viewer_->record()));
}

void MainWindow::offerLastShown()
{
    withdrawLastShown();
    if (!viewer_->loaded())
        return;
    const std::optional<std::int32_t> last = rememberedRecord(viewer_->save());
    // No offer when nothing was remembered, when it is the record already shown, or when the
    // history no longer holds it.
    if (!last || *last == viewer_->record() || !viewer_->history().holdsRecord(*last))
        return;
    const QString date = QString::fromStdString(recordDateText(*last));
    offeredRecord_ = last;
    statusBar()->showMessage(QString::fromUtf8(kLastShownText).arg(date));
    lastShownButton_->setText(QString::fromUtf8(kLastShownCaption).arg(date));
    lastShownButton_->show();
}

void MainWindow::withdrawLastShown()
{
    offeredRecord_.reset();
    lastShownButton_->hide();
}

void MainWindow::showRecord(std::int32_t index)
{
    viewer_->show(index);
}

void MainWindow::showViewerRecord()
{
    withdrawLastShown();  // another record is shown: the offer has had its answer
    {
        // Blocked so that moving the slider here does not call viewer_->show again.
        const QSignalBlocker following(recordSlider_);
        recordSlider_->setValue(viewer_->record());
    }
    paintRecord(viewer_->record());
}

void MainWindow::paintRecord(std::int32_t index)
{
    const HistoryStore& history = viewer_->history();
    const WarSummary& summary = viewer_->summary();
    // The work map is painted first; the view gets it below, and the marks are drawn only on the
    // view's picture.
    maps_->paintMap(history.readRecord(index).ownerCodes);
    for (ValueChart* chart : {valueChart_, mapChart_})
        chart->emptySeries();  // the chart refill, step 1
    setWindowTitle(QString::fromUtf8(recordCaption(index)));
    dateLabel_->setText(QString::fromStdString(recordDateText(index)));
    // The chart refill, step 2.
    for (ValueChart* chart : {valueChart_, mapChart_})
        chart->fillSeries({summary.seriesValues(0), summary.seriesValues(1), summary.seriesValues(2)}, index);
    // Must come before the marks, which are drawn into the picture the view now holds.
    mapView_->setPicture(maps_->workMap());
    // On the view's own copy: the snapshot and the movies keep the plain map.
    if (viewer_->marks().frontLines)
        maps_->painter().drawFrontLines(viewOf(mapView_->picture()), history.readRecord(index).ownerCodes);
    if (viewer_->marks().changes)
        maps_->painter().drawOutlines(viewOf(mapView_->picture()), summary.changedProvinces(history, index), 0xFF0000);
    // The event ring is drawn only at the record where the chosen event begins.
    if (const std::optional<WarEvent> event = chronicle_->chosen(); event && event->from == index)
        maps_->painter().drawEventRing(viewOf(mapView_->picture()), event->provinces);
    mapView_->update();
    holdingsChart_->markRecord(index);
    // The legend rebuilds only when the owners or their counts differ from what it shows.
    legend_->showOwners(summary.ownersAt(index));
}

void MainWindow::toggleAutoPlay()
{
    // Nothing to play without a war.
    if (!viewer_->loaded())
        return;
    setAutoPlaying(!autoPlaying_);
}

void MainWindow::setAutoPlaying(bool on)
{
    autoPlaying_ = on;
    autoPlayAction_->setText(text(on ? kAutoPlayCaption : kStopCaption));
    playButton_->setText(text(on ? kPauseButtonCaption : kPlayButtonCaption));
    // The timer ticks every kRecordMilliseconds, and each tick shows the next record.
    if (on)
        playTimer_->start();
    else
        playTimer_->stop();
}

void MainWindow::playNextRecord()
{
    viewer_->show(viewer_->record() + 1);
    // Set, not inverted: the auto-play command may have stopped auto-play
    // while this step's record was on display behind an error box.
    if (viewer_->record() == viewer_->history().lastIndex())
        setAutoPlaying(false);
}

void MainWindow::showMapView()
{
    showView(mapPage_, false);
}

void MainWindow::showChartView()
{
    showView(valueChart_, false);
}

void MainWindow::showMapAndChartView()
{
    showView(mapPage_, true);
}

void MainWindow::showHoldingsView()
{
    showView(holdingsChart_, false);
}

void MainWindow::showView(QWidget* view, bool chartBesideMap)
{
    // Switching view ends any comparison first.
    leaveComparison();
    mapPage_->showChart(chartBesideMap);
    views_->setCurrentWidget(view);
    // The map's share of the width depends on the view, so the column is fitted again.
    fitBesideMap();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only a single local file is accepted for dropping.
    if (urls.size() == 1 && urls.first().isLocalFile())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    const QString fileName = urls.first().toLocalFile();
    event->acceptProposedAction();
    // Opened once the drop has finished, so that the loader's boxes do not
    // hold up the program the file came from.
    QTimer::singleShot(0, this, [this, fileName] { openFile(fileName); });
}

}  // namespace senki
