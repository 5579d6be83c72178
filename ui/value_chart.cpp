#include "ui/value_chart.h"

#include "map/owner_look.h"
#include "ui/axis_steps.h"

#include <QCategoryAxis>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace senki {

namespace {

constexpr QRgb kSeriesColours[kSeriesCount] = {qRgb(255, 0, 0), qRgb(0, 128, 0), qRgb(255, 255, 0)};

}  // namespace

// The chart is given to the view at once: a view made without one makes a
// chart of its own, which a later setChart() would drop without deleting.
ValueChart::ValueChart(QWidget* parent) : QChartView(new QChart, parent)
{
    setFrameShape(QFrame::NoFrame);
    setRenderHint(QPainter::Antialiasing, false);

    QChart* chart = this->chart();  // the view owns the chart, the chart its axes and series
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setBackgroundRoundness(0);
    chart->setBackgroundBrush(palette().button());
    chart->setBackgroundPen(Qt::NoPen);
    chart->setPlotAreaBackgroundVisible(false);

    QFont labelFont;
    labelFont.setFamilies({QString::fromUtf8("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho")});
    labelFont.setPixelSize(12);
    axisX_ = new QCategoryAxis;
    axisX_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axisY_ = new QValueAxis;
    axisY_->setLabelFormat(QStringLiteral("%d"));
    axisY_->setTickType(QValueAxis::TicksDynamic);
    axisY_->setTickAnchor(0);
    for (QValueAxis* axis : {static_cast<QValueAxis*>(axisX_), axisY_}) {
        axis->setLabelsFont(labelFont);
        axis->setLabelsColor(Qt::black);
    }
    chart->addAxis(axisX_, Qt::AlignBottom);
    chart->addAxis(axisY_, Qt::AlignLeft);

    for (int s = 0; s < kSeriesCount; ++s) {
        auto* series = new QLineSeries;
        series->setPen(QPen(QColor(kSeriesColours[s]), 2));
        chart->addSeries(series);
        series->attachAxis(axisX_);
        series->attachAxis(axisY_);
        series_[std::size_t(s)] = series;
    }
    nameValues(OwnerLook());
    applyPoints();
}

void ValueChart::nameValues(const OwnerLook& look)
{
    for (int s = 0; s < kSeriesCount; ++s)
        // The chart's key reads its labels as rich text: a name is shown as it is written.
        series_[std::size_t(s)]->setName(QString::fromStdString(look.valueName(s)).toHtmlEscaped());
}

void ValueChart::emptySeries()
{
    last_ = 0;
    if (!isHidden())
        for (QLineSeries* series : series_)
            series->clear();
    else
        pending_ = true;
}

void ValueChart::fillSeries(const SeriesValues& values, int last)
{
    last_ = std::min(last, int(values[0].size()) - 1);
    for (int s = 0; s < kSeriesCount; ++s)
        values_[std::size_t(s)].assign(values[std::size_t(s)].begin(),
                                       values[std::size_t(s)].begin() + std::max(last_ + 1, 0));
    // Laying the lines out is most of the refill's work: a hidden chart does
    // it when it is shown.
    if (!isHidden())
        applyPoints();
    else
        pending_ = true;
}

void ValueChart::setVisible(bool visible)
{
    QChartView::setVisible(visible);
    if (visible && pending_)
        applyPoints();
}

void ValueChart::applyPoints()
{
    pending_ = false;
    if (last_ <= 0) {
        // No points: the axes keep a plain range of their own.
        for (QLineSeries* series : series_)
            series->clear();
        axisX_->setRange(0, 1);
        labelYears();
        setAxisRange(axisY_, 0, 1);
        return;
    }
    std::array<QList<QPointF>, kSeriesCount> points;
    double low = values_[0][0], high = values_[0][0];
    for (int s = 0; s < kSeriesCount; ++s) {
        points[std::size_t(s)].reserve(last_ + 1);
        for (int i = 0; i <= last_; ++i) {
            const double value = values_[std::size_t(s)][std::size_t(i)];
            points[std::size_t(s)].append(QPointF(i, value));
            low = std::min(low, value);
            high = std::max(high, value);
        }
    }
    if (low == high) {
        low -= 1;
        high += 1;
    }
    // The axes first: every change of a range lays out every series again,
    // which costs little while the series are still empty.
    for (QLineSeries* series : series_)
        series->clear();
    axisX_->setRange(0, std::max(last_, 1));
    labelYears();
    setAxisRange(axisY_, low, high);
    for (int s = 0; s < kSeriesCount; ++s)
        series_[std::size_t(s)]->replace(points[std::size_t(s)]);
}

void ValueChart::setAxisRange(QValueAxis* axis, double low, double high)
{
    // Every change lays the chart out again, so only what changed is set, and
    // never so that the old label step meets the new range on the way: that
    // could ask the axis for a huge number of labels.
    const double step = roundLabelStep(high - low);
    if (step > axis->tickInterval())
        axis->setTickInterval(step);
    axis->setRange(low, high);
    if (step < axis->tickInterval())
        axis->setTickInterval(step);
}

void ValueChart::labelYears()
{
    // Named again only when the records reach another year: every change of
    // the labels lays the chart out again.
    const QList<std::pair<QString, int>> years = yearLabels(last_ + 1);
    QStringList labels;
    for (const auto& year : years)
        labels << year.first;
    if (labels == axisX_->categoriesLabels())
        return;
    for (const QString& label : axisX_->categoriesLabels())
        axisX_->remove(label);
    for (const auto& [year, record] : years)
        axisX_->append(year, record);
}

}  // namespace senki
