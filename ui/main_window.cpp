#include "ui/main_window.h"

#include "history/calendar.h"
#include "history/history_loader.h"
#include "ui/dialogs.h"
#include "ui/map_view.h"
#include "ui/value_chart.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QFile>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace senki {

namespace {

constexpr int kClientWidth = 560;
constexpr int kClientHeight = 407;
constexpr int kViewHeight = 374;  // the map picture is one row taller; its last row is never seen

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

}  // namespace

MainWindow::MainWindow(Dialogs& dialogs, const QImage& baseMap, QWidget* parent)
    : QMainWindow(parent),
      dialogs_(dialogs)
{
    buildControls();
    buildMenus();
    move(197, 122);
    fixWindowSize();
    mapView_->setPicture(baseMap);
    maps_ = std::make_unique<TerritoryMaps>(mapView_->picture());
    valueChart_->hide();
}

MainWindow::~MainWindow() = default;

template <typename Command>
void MainWindow::run(Command&& command)
{
    // No exception crosses Qt's event loop: the window carries on with the
    // state reached.
    try {
        std::forward<Command>(command)();
    } catch (const std::exception& error) {
        dialogs_.showError(this, QString::fromUtf8(error.what()));
    } catch (...) {
        dialogs_.showError(this, QStringLiteral("予期しないエラーが発生しました"));
    }
}

void MainWindow::wire(QAction* action, void (MainWindow::*command)())
{
    connect(action, &QAction::triggered, this, [this, command] { run([this, command] { (this->*command)(); }); });
}

void MainWindow::buildControls()
{
    setWindowTitle(text(kInitialCaption));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    QFont font;
    font.setFamilies({text("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")});
    font.setPixelSize(12);
    setFont(font);

    // The client area: controls at fixed places from its top-left corner, on
    // the button-face colour.
    auto* client = new QWidget(this);
    client->setBackgroundRole(QPalette::Button);
    client->setAutoFillBackground(true);
    client->setMinimumSize(kClientWidth, kClientHeight);
    setCentralWidget(client);

    valueChart_ = new ValueChart(client);
    valueChart_->setObjectName(QStringLiteral("valueChart"));
    valueChart_->setGeometry(0, 0, kClientWidth, kViewHeight);

    mapView_ = new MapView(client);
    mapView_->setObjectName(QStringLiteral("mapView"));
    mapView_->setGeometry(0, 0, kClientWidth, kViewHeight);

    recordSlider_ = new QSlider(Qt::Horizontal, client);
    recordSlider_->setObjectName(QStringLiteral("recordSlider"));
    recordSlider_->setGeometry(0, 376, 561, 25);
    recordSlider_->setRange(0, 10);
    recordSlider_->setSingleStep(1);
    recordSlider_->setPageStep(1);
    recordSlider_->setTickPosition(QSlider::TicksBelow);
    recordSlider_->setTickInterval(1);
    connect(recordSlider_, &QSlider::valueChanged, this, [this] { run([this] { showSliderRecord(); }); });

    playTimer_ = new QTimer(this);
    playTimer_->setObjectName(QStringLiteral("playTimer"));
    playTimer_->setInterval(500);
    connect(playTimer_, &QTimer::timeout, this, [this] { run([this] { playNextRecord(); }); });

    openDialog_.settings.filter = text("ノルテム(トルメリア1.01以降) (*.sav)");
    openDialog_.settings.defaultSuffix = QStringLiteral("sav");
    openDialog_.settings.initialDir = QStringLiteral("Save");

    setAcceptDrops(true);
}

void MainWindow::buildMenus()
{
    // Captions carry no '&', so no item gets a mnemonic, and no item has a
    // shortcut or is ever disabled.
    auto add = [this](QMenu* menu, const char* caption, const char* name, void (MainWindow::*command)()) {
        QAction* action = menu->addAction(text(caption));
        action->setObjectName(QLatin1String(name));
        wire(action, command);
        return action;
    };

    QMenu* fileMenu = menuBar()->addMenu(text("ファイル"));
    fileMenu->setObjectName(QStringLiteral("fileMenu"));
    add(fileMenu, "開く", "openAction", &MainWindow::openSave);
    add(fileMenu, "今のマップを保存", "saveMapAction", &MainWindow::saveMapSnapshot);
    add(fileMenu, "ムービーで保存", "saveMovieAction", &MainWindow::saveMovie);
    add(fileMenu, "共有用に書き出す...", "shareMovieAction", &MainWindow::shareMovie);
    fileMenu->addSeparator();
    QAction* exitAction = fileMenu->addAction(text("終了"));
    exitAction->setObjectName(QStringLiteral("exitAction"));
    connect(exitAction, &QAction::triggered, this, &QWidget::close);

    QMenu* viewMenu = menuBar()->addMenu(text("表示"));
    viewMenu->setObjectName(QStringLiteral("viewMenu"));
    auto* views = new QActionGroup(this);
    views->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    QAction* mapViewAction = add(viewMenu, "マップ", "mapViewAction", &MainWindow::showMapView);
    QAction* chartViewAction = add(viewMenu, "表", "chartViewAction", &MainWindow::showChartView);
    mapAndChartViewAction_ = add(viewMenu, "マップ+表", "mapAndChartViewAction", &MainWindow::showMapAndChartView);
    for (QAction* view : {mapViewAction, chartViewAction, mapAndChartViewAction_}) {
        view->setCheckable(true);
        views->addAction(view);
    }
    mapViewAction->setChecked(true);

    autoPlayAction_ = menuBar()->addAction(text(kAutoPlayCaption));
    autoPlayAction_->setObjectName(QStringLiteral("autoPlayAction"));
    wire(autoPlayAction_, &MainWindow::toggleAutoPlay);
}

// Fixed border: the window keeps the size of its client area and menu bar,
// except while maximised, when the controls stay at the top left.
void MainWindow::fixWindowSize()
{
    setFixedSize(layout()->totalSizeHint());
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange) {
        if (isMaximized())
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        else
            fixWindowSize();
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The close is never refused. Auto-play ends here so that no tick reaches
    // a closed window; the maps and the store go with the window object.
    playTimer_->stop();
    autoPlaying_ = false;
    event->accept();
}

void MainWindow::openSave()
{
    if (openDialog_.execute(dialogs_, this))
        openFile(openDialog_.fileName());
}

void MainWindow::openFile(const QString& fileName)
{
    run([&] {
        openDialog_.setFileName(fileName);
        if (loadHistory(fileName))
            showFirstRecord();
    });
}

bool MainWindow::loadHistory(const QString& fileName)
{
    Result<SaveFileContents> contents = readSaveFile(QFile::encodeName(fileName).toStdString());
    if (!contents) {
        dialogs_.showError(this, QString::fromStdString(contents.error().message));
        return false;
    }
    if (!contents->hasHistory()) {
        dialogs_.showMessage(this, MessageKind::Plain, text(kNoHistoryCaption), text(kNoHistoryMessage));
        return true;
    }
    // The store is replaced before the slider learns its new maximum: a
    // position clamped by the new maximum shows a record of the new store.
    history_.replace(std::move(contents->historyArea));
    recordSlider_->setMaximum(history_.lastChartIndex());
    return true;
}

void MainWindow::showFirstRecord()
{
    if (!history_.loaded())
        return;
    recordSlider_->setValue(0);
    showRecord(0);
}

void MainWindow::showRecord(std::int32_t index)
{
    maps_->clearWorkMap();
    const HistoryRecord record = history_.readRecord(index);
    maps_->paintOwners(record.OwnerCodes);
    valueChart_->emptySeries();  // the chart refill, step 1
    setWindowTitle(QString::fromUtf8(recordCaption(index)));
    // The chart refill, step 2. Records past 255 have no chart values: their
    // chart shows the lines up to record 255.
    valueChart_->fillSeries(history_.seriesTable(), std::min(index, kSeriesTableLength - 1));
    mapView_->setPicture(maps_->workMap());
    if (mapAndChartViewAction_->isChecked())
        valueChart_->setBackgroundPicture(maps_->workMap());
}

void MainWindow::showSliderRecord()
{
    if (history_.loaded())
        showRecord(recordSlider_->value());
}

void MainWindow::toggleAutoPlay()
{
    if (!history_.loaded())
        return;
    autoPlaying_ = !autoPlaying_;
    if (autoPlaying_) {
        autoPlayAction_->setText(text(kAutoPlayCaption));
        playTimer_->start();
    } else {
        autoPlayAction_->setText(text(kStopCaption));
        playTimer_->stop();
    }
}

void MainWindow::playNextRecord()
{
    recordSlider_->setValue(recordSlider_->value() + 1);
    if (recordSlider_->value() == recordSlider_->maximum()) {
        // Set, not inverted: the auto-play command may have stopped auto-play
        // while this step's record was on display behind an error box.
        autoPlaying_ = false;
        autoPlayAction_->setText(text(kStopCaption));
        playTimer_->stop();
    }
}

void MainWindow::showMapView()
{
    mapView_->show();
    valueChart_->hide();
}

void MainWindow::showChartView()
{
    mapView_->hide();
    valueChart_->show();
    valueChart_->removeBackgroundPicture();
}

void MainWindow::showMapAndChartView()
{
    mapView_->hide();
    valueChart_->show();
    maps_->copyWorkMapToChartBack();
    valueChart_->setBackgroundPicture(maps_->chartBackMap());
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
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
