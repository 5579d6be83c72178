#pragma once
// A main window whose dialogs and message boxes the test answers, with its
// controls found by name, and save files with a synthetic war on demand.

#include "map/base_map.h"
#include "map/province_tables.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"
#include "tools/savegen/synthetic_save.h"
#include "ui/chronicle_panel.h"
#include "ui/export_controller.h"
#include "ui/main_window.h"
#include "ui/map_view.h"
#include "ui/value_chart.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QSlider>
#include <QStatusBar>
#include <QString>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace senki::testing {

class WindowFixture : public ::testing::Test {
protected:
    // A save with `records` whole records of the war numbered `seed`.
    std::string save(int records, std::uint64_t seed = 1, int trailingBytes = 0,
                     savegen::WarKind war = savegen::WarKind::Plausible)
    {
        savegen::SaveOptions options;
        options.records = records;
        options.war = war;
        options.seed = seed;
        options.trailingBytes = trailingBytes;
        options.block544Count = 2;
        options.block720Count = 1;
        const std::string path = dir.file("war" + std::to_string(++saves_) + ".sav");
        std::string error;
        EXPECT_TRUE(savegen::writeSaveFile(path, options, error)) << error;
        return path;
    }

    // File > "開く" through the menu, the dialog answering `path`, and the
    // save read.
    void open(const std::string& path)
    {
        dialogs.fileAnswers.push_back(QString::fromStdString(path));
        action("openAction")->trigger();
        EXPECT_TRUE(savesRead());
    }

    // Waits until the save being read, if any, is taken and its chronicle
    // listed: both are made on worker threads while the window goes on.
    bool savesRead() const
    {
        const auto* chronicle = window.findChild<ChroniclePanel*>();
        return QTest::qWaitFor([this, chronicle] { return !window.readingSave() && !chronicle->finding(); }, 60000);
    }

    // Waits until the movie under way, if any, is done: movies are made on a
    // worker thread while the window goes on.
    bool exportsDone() const
    {
        const auto* exports = window.findChild<ExportController*>();
        return QTest::qWaitFor([exports] { return !exports->busy(); }, 120000);
    }

    QString caption() const { return window.windowTitle(); }
    QString status() const { return window.statusBar()->currentMessage(); }
    // The pointer moved onto province `province`'s seed on the map view.
    void hoverProvince(int province) const
    {
        // The middle of the seed's pixel, at any zoom.
        const QPointF at =
            view()->viewportPointOf(QPointF(provinceSeed(province).x + 0.5, provinceSeed(province).y + 0.5));
        QMouseEvent move(QEvent::MouseMove, at, view()->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(view()->viewport(), &move);
    }
    // Whether the map view shows `expected` (the picture at the zoom in
    // force) where it places it, as far as it is in view.
    bool viewShows(const QImage& expected) const
    {
        const QImage shown = view()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QPoint origin = view()->viewportPointOf(QPointF(0, 0)).toPoint();
        const QRect visible = QRect(origin, expected.size()) & shown.rect();
        return !visible.isEmpty() &&
               shown.copy(visible) == expected.convertToFormat(QImage::Format_RGB32).copy(visible.translated(-origin));
    }
    QAction* action(const char* name) const { return window.findChild<QAction*>(QLatin1String(name)); }
    QMenu* menu(const char* name) const { return window.findChild<QMenu*>(QLatin1String(name)); }
    QSlider* slider() const { return window.findChild<QSlider*>(QStringLiteral("recordSlider")); }
    QTimer* playTimer() const { return window.findChild<QTimer*>(QStringLiteral("playTimer")); }
    MapView* view() const { return window.findChild<MapView*>(QStringLiteral("mapView")); }
    ValueChart* chart() const { return window.findChild<ValueChart*>(QStringLiteral("valueChart")); }
    const std::vector<ScriptedDialogs::Message>& boxes() const { return dialogs.messages; }

    TempDir dir;
    ScriptedDialogs dialogs;
    MainWindow window{dialogs, loadBaseMap().value()};

private:
    int saves_ = 0;
};

inline QString utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace senki::testing
