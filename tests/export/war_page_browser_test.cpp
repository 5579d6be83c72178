// The war page in Debian's Chromium, headless: opened at a record, the page
// shows that record's map pixel for pixel and the window's caption as its
// title.

#include "export/war_page.h"
#include "history/calendar.h"
#include "map/base_map.h"
#include "map/pixel_image.h"
#include "map/territory_painter.h"
#include "support/headless_browser.h"
#include "support/temp_dir.h"
#include "support/war_page_probe.h"

#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>

namespace senki {
namespace {

// Where `map`, each pixel repeated `zoom` × `zoom` times, lies in `shot`.
std::optional<QPoint> findMap(const QImage& shot, const QImage& map, int zoom)
{
    const QImage picture = shot.convertToFormat(QImage::Format_RGB32);
    auto at = [&](const QImage& image, int x, int y) {
        return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x] & 0xFFFFFF;
    };
    auto holdsMapAt = [&](int left, int top) {
        for (int y = 0; y < map.height() * zoom; ++y)
            for (int x = 0; x < map.width() * zoom; ++x)
                if (at(picture, left + x, top + y) != at(map, x / zoom, y / zoom))
                    return false;
        return true;
    };
    for (int top = 0; top + map.height() * zoom <= picture.height(); ++top)
        for (int left = 0; left + map.width() * zoom <= picture.width(); ++left)
            if (holdsMapAt(left, top))
                return QPoint(left, top);
    return std::nullopt;
}

class WarPageBrowserTest : public ::testing::Test {
protected:
    // Writes the page for `options` and gives its address with `fragment`.
    std::string writePage(const WarPageOptions& options, const std::string& fragment)
    {
        const Result<QByteArray> page = buildWarPage(history, options);
        EXPECT_TRUE(page) << page.error().message;
        QFile file(QString::fromStdString(dir.file("war.html")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && page && file.write(*page) == page->size());
        return QUrl::fromLocalFile(file.fileName()).toString().toStdString() + fragment;
    }

    // Runs the browser on `url` with `what` (a screenshot or the DOM) and a profile of its own.
    testing::ProgramRun browse(const std::string& url, const std::string& what)
    {
        return testing::browse(SENKI_CHROMIUM, dir.file("profile-" + std::to_string(++runs_)), url, what);
    }

    QImage paintedMap(std::int32_t record)
    {
        return imageOf(TerritoryPainter(pixelsOf(loadBaseMap().value())).paint(history.readRecord(record).ownerCodes));
    }

    testing::TempDir dir;
    HistoryStore history = testing::savedHistory(dir.file("war.sav"), 6);

private:
    int runs_ = 0;
};

TEST_F(WarPageBrowserTest, OpensAtTheRecordOfTheAddressWithItsMapPixelForPixel)
{
    const struct {
        std::int32_t first;
        int zoom;
        const char* windowSize;
    } cases[] = {{0, 1, "1000,800"}, {2, 3, "1800,1400"}};
    // Only record 3 looks like record 3, so no other record can pass for it.
    for (const std::int32_t other : {0, 2, 4, 5})
        ASSERT_NE(paintedMap(other), paintedMap(3)) << "record " << other;
    for (const auto& c : cases) {
        SCOPED_TRACE("zoom " + std::to_string(c.zoom));
        WarPageOptions options;
        options.firstRecord = c.first;
        options.zoom = c.zoom;
        const std::string url = writePage(options, "#record=3");
        const std::string shotFile = dir.file("shot.png");
        const auto run = browse(url, "--window-size=" + std::string(c.windowSize) + " --screenshot='" + shotFile + "'");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const QImage shot(QString::fromStdString(shotFile));
        ASSERT_FALSE(shot.isNull()) << run.err;
        EXPECT_TRUE(findMap(shot, paintedMap(3), c.zoom)) << "record 3's map is not in the screenshot";
    }
}

}  // namespace
}  // namespace senki
