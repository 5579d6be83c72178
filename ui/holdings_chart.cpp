#include "ui/holdings_chart.h"

#include "map/war_summary.h"
#include "ui/legend_panel.h"

#include <QLineSeries>
#include <QValueAxis>

#include <algorithm>

namespace senki {

// Given its chart at once, as the value chart is.
HoldingsChart::HoldingsChart(QWidget* parent) : QChartView(new QChart, parent)
{
    setObjectName(QStringLiteral("holdingsChart"));
    setFrameShape(QFrame::NoFrame);
    setRenderHint(QPainter::Antialiasing, false);
    QChart* chart = this->chart();
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    chart->setBackgroundBrush(palette().button());
    chart->setBackgroundPen(Qt::NoPen);
    axisX_ = new QValueAxis;
    axisY_ = new QValueAxis;
    for (QValueAxis* axis : {axisX_, axisY_}) {
        axis->setLabelFormat(QStringLiteral("%d"));
        axis->setLabelsColor(Qt::black);
    }
    axisY_->setTitleText(QStringLiteral("州"));
    chart->addAxis(axisX_, Qt::AlignBottom);
    chart->addAxis(axisY_, Qt::AlignLeft);
}

void HoldingsChart::showWar(const WarSummary& summary)
{
    chart()->removeAllSeries();
    mark_ = nullptr;
    highest_ = 1;
    for (const std::uint8_t owner : summary.owners()) {
        const std::span<const std::uint8_t> held = summary.holdings(owner);
        QList<QPointF> points;
        points.reserve(qsizetype(held.size()));
        for (std::size_t record = 0; record < held.size(); ++record) {
            points.append(QPointF(double(record), held[record]));
            highest_ = std::max(highest_, int(held[record]));
        }
        auto* line = new QLineSeries;
        line->setName(ownerName(owner));
        const std::optional<QColor> colour = ownerColour(owner);
        line->setPen(colour ? QPen(*colour, 2) : QPen(Qt::darkGray, 1, Qt::DashLine));
        line->replace(points);
        chart()->addSeries(line);
        line->attachAxis(axisX_);
        line->attachAxis(axisY_);
    }
    axisX_->setRange(0, std::max(1, summary.records() - 1));
    axisY_->setRange(0, highest_);
    mark_ = new QLineSeries;
    mark_->setPen(QPen(Qt::black, 1, Qt::DotLine));
    chart()->addSeries(mark_);
    mark_->attachAxis(axisX_);
    mark_->attachAxis(axisY_);
}

void HoldingsChart::markRecord(int record)
{
    if (mark_)
        mark_->replace({QPointF(record, 0), QPointF(record, highest_)});
}

int HoldingsChart::lineCount() const
{
    return int(chart()->series().size()) - (mark_ ? 1 : 0);
}

}  // namespace senki
