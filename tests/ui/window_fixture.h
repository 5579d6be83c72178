#pragma once
// A main window whose dialogs and message boxes the test answers, with its
// controls found by name, and save files with a synthetic war on demand.

#include "map/base_map.h"
#include "support/scripted_dialogs.h"
#include "support/temp_dir.h"
#include "tools/savegen/synthetic_save.h"
#include "ui/main_window.h"
#include "ui/map_view.h"
#include "ui/value_chart.h"

#include <QAction>
#include <QMenu>
#include <QSlider>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace senki::testing {

class WindowFixture : public ::testing::Test {
protected:
    // A save with `records` whole records of the war numbered `seed`.
    std::string Save(int records, std::uint64_t seed = 1, int trailingBytes = 0)
    {
        savegen::SaveOptions options;
        options.records = records;
        options.seed = seed;
        options.trailingBytes = trailingBytes;
        options.block544Count = 2;
        options.block720Count = 1;
        const std::string path = dir.File("war" + std::to_string(++saves_) + ".sav");
        std::string error;
        EXPECT_TRUE(savegen::WriteSaveFile(path, options, error)) << error;
        return path;
    }

    // File > "開く" through the menu, the dialog answering `path`.
    void Open(const std::string& path)
    {
        dialogs.fileAnswers.push_back(QString::fromStdString(path));
        Action("openAction")->trigger();
    }

    QString Caption() const { return window.windowTitle(); }
    QAction* Action(const char* name) const { return window.findChild<QAction*>(QLatin1String(name)); }
    QMenu* Menu(const char* name) const { return window.findChild<QMenu*>(QLatin1String(name)); }
    QSlider* Slider() const { return window.findChild<QSlider*>(QStringLiteral("recordSlider")); }
    QTimer* PlayTimer() const { return window.findChild<QTimer*>(QStringLiteral("playTimer")); }
    MapView* View() const { return window.findChild<MapView*>(QStringLiteral("mapView")); }
    ValueChart* Chart() const { return window.findChild<ValueChart*>(QStringLiteral("valueChart")); }
    const std::vector<ScriptedDialogs::Message>& Boxes() const { return dialogs.messages; }

    TempDir dir;
    ScriptedDialogs dialogs;
    MainWindow window{dialogs, LoadBaseMap().value()};

private:
    int saves_ = 0;
};

inline QString Utf8(const std::string& text)
{
    return QString::fromStdString(text);
}

}  // namespace senki::testing
