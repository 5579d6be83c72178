#pragma once
// The map with the value chart beside it or under it (表示 > マップ+表), never
// over it: beside where the page is wider than the map is, under where it is
// taller. The map keeps the larger part; without the chart it has the page.

#include <QWidget>

namespace senki {

class MapView;
class ValueChart;

class MapPage : public QWidget {
    Q_OBJECT
public:
    // The page of `map` and `chart`, which it takes as its children.
    MapPage(MapView* map, ValueChart* chart, QWidget* parent = nullptr);

    void showChart(bool shown);
    bool chartShown() const;
    // Whether the chart is laid beside the map rather than under it.
    bool chartBeside() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    MapView* map_;
    ValueChart* chart_;
};

}  // namespace senki
