/*
 * Draws one line series per owner from a WarSummary, with x the record index and y the provinces
 * held, plus a dotted vertical mark series that markRecord moves. The axes are made once in the
 * constructor and kept; showWar only replaces their categories, ranges and ticks, and rebuilds
 * every series. markRecord does nothing until showWar has run, since mark_ is null until then.
 * lineCount takes the mark away, so it counts owner lines only.
 */
#include "ui/holdings_chart.h"

#include "map/owner_look.h"
#include "map/war_summary.h"
#include "ui/axis_steps.h"
#include "ui/legend_panel.h"

#include <QCategoryAxis>
#include <QLegendMarker>
#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace senki {

// Given its chart at once, as the value chart is.
HoldingsChart::HoldingsChart(const OwnerLook& look, QWidget* parent) : QChartView(new QChart, parent), look_(look)
{
    setObjectName(QStringLiteral("holdingsChart"));
    setFrameShape(QFrame::NoFrame);
    setRenderHint(QPainter::Antialiasing, false);
    QChart* chart = this->chart();
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    chart->setBackgroundBrush(palette().button());
    chart->setBackgroundPen(Qt::NoPen);
    axisX_ = new QCategoryAxis;
    axisX_->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axisY_ = new QValueAxis;
    axisY_->setLabelFormat(QStringLiteral("%d"));
    axisY_->setTickType(QValueAxis::TicksDynamic);
    axisY_->setTickAnchor(0);
    for (QValueAxis* axis : {static_cast<QValueAxis*>(axisX_), axisY_})
        axis->setLabelsColor(Qt::black);
    axisY_->setTitleText(QStringLiteral("州"));
    chart->addAxis(axisX_, Qt::AlignBottom);
    chart->addAxis(axisY_, Qt::AlignLeft);
}

void HoldingsChart::showWar(const WarSummary& summary)
{
    chart()->legend()->setVisible(!look_.names().owners.empty());
    chart()->legend()->setAlignment(Qt::AlignRight);
    chart()->removeAllSeries();
    // removeAllSeries has deleted the old mark along with the owners' lines.
    mark_ = nullptr;
    // Starts at 1, so a war where nobody holds anything still gets a y range above zero.
    int highest = 1;
    for (const std::uint8_t owner : summary.owners()) {
        const std::span<const std::uint8_t> held = summary.holdings(owner);
        QList<QPointF> points;
        points.reserve(qsizetype(held.size()));
        for (std::size_t record = 0; record < held.size(); ++record) {
            points.append(QPointF(double(record), held[record]));
            highest = std::max(highest, int(held[record]));
        }
        auto* line = new QLineSeries;
        // The chart's key reads its labels as rich text: a name is shown as it is written.
        line->setName(QString::fromStdString(look_.name(owner)).toHtmlEscaped());
        const std::optional<Rgb> colour = look_.colour(owner);
        // Owners without a colour of their own get a thin dashed grey line.
        line->setPen(colour ? QPen(QColor::fromRgb(*colour), 2) : QPen(Qt::darkGray, 1, Qt::DashLine));
        line->replace(points);
        chart()->addSeries(line);
        line->attachAxis(axisX_);
        line->attachAxis(axisY_);
    }
    for (const QString& label : axisX_->categoriesLabels())
        axisX_->remove(label);
    for (const auto& [year, record] : yearLabels(summary.records()))
        axisX_->append(year, record);
    // At least 1, so a war of a single record still gives the x axis a range that is not empty.
    axisX_->setRange(0, std::max(1, summary.records() - 1));
    // Gridlines on whole numbers of provinces, the top one above the most held.
    const double step = roundLabelStep(highest);
    axisY_->setTickInterval(step);
    // The top is rounded up to a whole step. With a step of 10, a highest of 37 gives a top of 40.
    axisY_->setRange(0, std::ceil(highest / step) * step);
    // Added after the y range is fixed, so the mark that markRecord draws reaches this war's
    // axisY_->max().
    mark_ = new QLineSeries;
    mark_->setPen(QPen(Qt::black, 1, Qt::DotLine));
    chart()->addSeries(mark_);
    mark_->attachAxis(axisX_);
    mark_->attachAxis(axisY_);
    // markers(mark_) lists only the mark's entries in the chart's key.
    for (QLegendMarker* marker : chart()->legend()->markers(mark_))
        marker->setVisible(false);  // the mark is no owner
}

void HoldingsChart::markRecord(int record)
{
    if (mark_)
        mark_->replace({QPointF(record, 0), QPointF(record, axisY_->max())});
}

int HoldingsChart::lineCount() const
{
    return int(chart()->series().size()) - (mark_ ? 1 : 0);
}

}  // namespace senki
