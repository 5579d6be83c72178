/*
 * Lays out a map view and a value chart on one page, and places both again whenever the page is
 * resized or the chart is shown or hidden. The chart goes beside the map when the page's width
 * over height is at least the picture's, and under it otherwise. Until a picture is set, the
 * picture counts as 4 by 3. Along the split, the map takes two thirds of the page, or less when
 * its picture fits in less.
 */
#include "ui/map_page.h"

#include "ui/map_view.h"
#include "ui/value_chart.h"

#include <algorithm>

namespace senki {

namespace {

// The map's share of the page at the most, when the chart is shown.
constexpr double kMapShare = 2.0 / 3.0;
// The pixels left empty between the map and the chart.
constexpr int kGap = 4;

}  // namespace

MapPage::MapPage(MapView* map, ValueChart* chart, QWidget* parent) : QWidget(parent), map_(map), chart_(chart)
{
    map_->setParent(this);
    chart_->setParent(this);
    // Hidden at first, so a new page gives the whole of itself to the map.
    chart_->hide();
}

void MapPage::showChart(bool shown)
{
    chart_->setVisible(shown);
    place();
}

bool MapPage::chartShown() const
{
    return !chart_->isHidden();
}

bool MapPage::chartBeside() const
{
    const QSize picture = map_->picture().isNull() ? QSize(4, 3) : map_->picture().size();
    return double(width()) / height() >= double(picture.width()) / picture.height();
}

void MapPage::resizeEvent(QResizeEvent*)
{
    place();
}

void MapPage::place()
{
    const QRect page = rect();
    if (!chartShown()) {
        map_->setGeometry(page);
        return;
    }
    // The map as large as it fits in its share, the chart in the rest.
    const QSize picture = map_->picture().isNull() ? QSize(4, 3) : map_->picture().size();
    if (chartBeside()) {
        // For example, a 1200×500 page and a 400×300 picture give min(800, 666) = 666, and the
        // chart gets 1200 − 666 − 4 = 530.
        const int mapWidth =
            std::min(int(page.width() * kMapShare), page.height() * picture.width() / picture.height());
        map_->setGeometry(0, 0, mapWidth, page.height());
        chart_->setGeometry(mapWidth + kGap, 0, page.width() - mapWidth - kGap, page.height());
    } else {
        // The same rule with the sides swapped: a 500×1200 page and a 300×400 picture give
        // min(800, 666) = 666 rows to the map.
        const int mapHeight =
            std::min(int(page.height() * kMapShare), page.width() * picture.height() / picture.width());
        map_->setGeometry(0, 0, page.width(), mapHeight);
        chart_->setGeometry(0, mapHeight + kGap, page.width(), page.height() - mapHeight - kGap);
    }
}

}  // namespace senki
