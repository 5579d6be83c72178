#pragma once
// The value chart: three lines over the records from the first one up to the
// one shown, the years along its time axis, and under it a key that names
// the lines as the player named the values ("値 1" unnamed).

#include "history/history_store.h"

#include <QChartView>

#include <array>
#include <span>
#include <string>
#include <vector>

class QCategoryAxis;
class QLineSeries;
class QValueAxis;

namespace senki {

class OwnerLook;

// The three values of every record, one span a series.
using SeriesValues = std::array<std::span<const std::int32_t>, kSeriesCount>;

class ValueChart : public QChartView {
    Q_OBJECT
public:
    explicit ValueChart(QWidget* parent = nullptr);

    // The three lines, fed by columns 0, 1 and 2 of the table.
    QLineSeries* series(int s) const { return series_[std::size_t(s)]; }

    // The two steps of the chart refill. emptySeries removes every point.
    // fillSeries gives each series the points (i, values[s][i]) for i = 0..last
    // in one replacement and ranges the axes over them; for `last` 0 it adds
    // nothing, as the first record shows an empty chart. Filling right after
    // emptying is the fast order: the axes then change while no line is laid
    // out. A hidden chart lays out its lines only when it is shown again.
    void emptySeries();
    void fillSeries(const SeriesValues& values, int last);

    // Shown again, the chart lays out the lines it was given while hidden.
    void setVisible(bool visible) override;

    // The lines' names in the key, as `look` names the values.
    void nameValues(const OwnerLook& look);

private:
    void setAxisRange(QValueAxis* axis, double low, double high);
    void applyPoints();

    std::array<QLineSeries*, kSeriesCount> series_{};
    void labelYears();

    QCategoryAxis* axisX_ = nullptr;  // the years, each at the record of its January
    QValueAxis* axisY_ = nullptr;
    std::array<std::vector<std::int32_t>, kSeriesCount> values_;  // of records 0..last_
    int last_ = 0;
    bool pending_ = false;  // points given while hidden, not laid out yet
};

}  // namespace senki
