/*
 * TimelineSlider reports its track, the x range its handle's centre covers, and maps Up, Down,
 * Page Up and Page Down onto time. ChangeStrip and YearScale hold a pointer to the slider and read
 * its track and range at paint time. That places each mark at the x where the handle's centre sits
 * for the same record, and the pointer must outlive them. The strips repaint when their data is
 * set.
 */
#include "ui/timeline_slider.h"

#include "history/calendar.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

namespace senki {

namespace {
constexpr int kStripHeight = 4;
// Grey falls from 200 to black in eighths: 1 change gives 175, 4 give 100, and 8 or more give 0.
constexpr int kMostChanges = 8;  // from this many on, a mark is black
constexpr int kYearMarkHeight = 3;
constexpr int kYearLabelGap = 6;
}  // namespace

TimelineSlider::TimelineSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
}

TimelineSlider::Track TimelineSlider::track() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // For example, a groove at x 0 and 400 wide with a 20 px handle gives start 10 and span 380,
    // the travel of the handle's centre.
    return {groove.x() + handle.width() / 2, groove.width() - handle.width()};
}

void TimelineSlider::keyPressEvent(QKeyEvent* event)
{
    // Up and Page Up go back in time, as Left does; Down and Page Down forward.
    switch (event->key()) {
    // Each key fires the slider's own step actions, so the single and page step sizes apply.
    case Qt::Key_Up: triggerAction(SliderSingleStepSub); break;
    case Qt::Key_Down: triggerAction(SliderSingleStepAdd); break;
    case Qt::Key_PageUp: triggerAction(SliderPageStepSub); break;
    case Qt::Key_PageDown: triggerAction(SliderPageStepAdd); break;
    default: QSlider::keyPressEvent(event); return;
    }
    // The event is accepted only for the four keys handled here; all other keys go to QSlider.
    event->accept();
}

ChangeStrip::ChangeStrip(const TimelineSlider* slider, QWidget* parent) : QWidget(parent), slider_(slider)
{
    setObjectName(QStringLiteral("changeStrip"));
    setFixedHeight(kStripHeight);
}

void ChangeStrip::setChanges(std::vector<int> changes)
{
    changes_ = std::move(changes);
    update();
}

void ChangeStrip::setEventRecords(std::vector<std::int32_t> records)
{
    events_ = std::move(records);
    update();
}

void ChangeStrip::paintEvent(QPaintEvent*)
{
    // Records that share a pixel show the most changes among them.
    std::vector<int> most(std::size_t(width()), 0);
    // The track is read at each paint, so the marks follow the slider's current size and style.
    const TimelineSlider::Track track = slider_->track();
    for (std::size_t i = 0; i < changes_.size(); ++i) {
        // changes_[i] belongs to record minimum + i, so changes_[0] is the slider's minimum
        // record.
        const int x = track.start + QStyle::sliderPositionFromValue(slider_->minimum(), slider_->maximum(),
                                                                    slider_->minimum() + int(i), track.span);
        // Positions outside the strip are dropped before indexing `most`.
        if (x >= 0 && x < width())
            most[std::size_t(x)] = std::max(most[std::size_t(x)], changes_[i]);
    }
    QPainter painter(this);
    for (int x = 0; x < width(); ++x) {
        if (most[std::size_t(x)] <= 0)
            continue;
        const int shade = 200 - 200 * std::min(most[std::size_t(x)], kMostChanges) / kMostChanges;
        painter.fillRect(x, 0, 1, height(), QColor(shade, shade, shade));
    }
    // An event: a red mark over the top half, wide enough to be seen among the changes.
    for (const std::int32_t record : events_) {
        const int x =
            track.start + QStyle::sliderPositionFromValue(slider_->minimum(), slider_->maximum(), record, track.span);
        // The mark is 3 px wide, centred on the record's x, and covers the top half of the strip.
        painter.fillRect(x - 1, 0, 3, height() / 2, QColor(0xC0, 0, 0));
    }
}

YearScale::YearScale(const TimelineSlider* slider, QWidget* parent) : QWidget(parent), slider_(slider)
{
    setObjectName(QStringLiteral("yearScale"));
    // The height holds one text line below the year marks.
    setFixedHeight(fontMetrics().height() + kYearMarkHeight);
}

void YearScale::setRecords(int records)
{
    records_ = records;
    update();
}

void YearScale::paintEvent(QPaintEvent*)
{
    // labelled_ is rebuilt at each paint with only the years whose labels fitted.
    labelled_.clear();
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const TimelineSlider::Track track = slider_->track();
    const QFontMetrics metrics = fontMetrics();
    int free = 0;  // where the next label may begin
    // The loop starts at the year after kFirstYear and stops at the first year whose
    // recordOfHalfMonth(year, 1, 0) is not below records_.
    for (int year = kFirstYear + 1; recordOfHalfMonth(year, 1, 0) < records_; ++year) {
        const int record = int(recordOfHalfMonth(year, 1, 0));
        const int x =
            track.start + QStyle::sliderPositionFromValue(slider_->minimum(), slider_->maximum(), record, track.span);
        painter.drawLine(x, 0, x, kYearMarkHeight - 1);
        const QString label = QString::number(year);
        const int left = x - metrics.horizontalAdvance(label) / 2;
        // A label that would overlap the previous one plus the gap, or run past either edge, is
        // skipped, but its mark is still drawn. Because free starts at 0, a label that would start
        // left of 0 is skipped too.
        if (left >= free && left + metrics.horizontalAdvance(label) <= width()) {
            painter.drawText(left, kYearMarkHeight + metrics.ascent(), label);
            free = left + metrics.horizontalAdvance(label) + kYearLabelGap;
            labelled_.push_back(year);
        }
    }
}

}  // namespace senki
