// Moving through a long war: to the records where the map changes, to a
// date, at six speeds, at three zooms; and what lies under the pointer.

#include "history/calendar.h"
#include "history/record_text.h"
#include "ui/chronicle_panel.h"
#include "ui/comparison_controller.h"
#include "ui/dialogs.h"
#include "ui/facts.h"
#include "ui/legend_panel.h"
#include "ui/main_window.h"
#include "ui/map_view.h"
#include "ui/timeline_slider.h"

#include <QActionGroup>
#include <QLayout>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace senki {

namespace {
constexpr int kZoomMessageMilliseconds = 4000;
}  // namespace

void MainWindow::goToNextChange()
{
    if (!history_.loaded())
        return;
    if (const std::optional<std::int32_t> next = summary_.nextChange(recordSlider_->value()))
        recordSlider_->setValue(*next);
}

void MainWindow::goToPreviousChange()
{
    if (!history_.loaded())
        return;
    if (const std::optional<std::int32_t> previous = summary_.previousChange(recordSlider_->value()))
        recordSlider_->setValue(*previous);
}

namespace {

// Why `given` names no record of a history of records 0 to `last`, in words.
QString recordTextProblem(const RecordText& read, const QString& typed, std::int32_t last)
{
    // A text too long to be a date is named by its beginning.
    const QString given =
        typed.size() > qsizetype(kMaxRecordTextLength) ? typed.left(kMaxRecordTextLength) + QStringLiteral("…") : typed;
    switch (read.reading) {
    case RecordText::Reading::BeforeTheWar:
        return read.byNumber ? QString::fromUtf8(kNoRecordOfNumberText).arg(given)
                             : QString::fromUtf8(kBeforeTheWarText).arg(given);
    case RecordText::Reading::PastTheHistory:
        return read.byNumber
                   ? QString::fromUtf8(kNoRecordOfNumberText).arg(given)
                   : QString::fromUtf8(kPastTheHistoryText).arg(given, QString::fromStdString(recordDateText(last)));
    default: return QString::fromUtf8(kNotARecordText).arg(given);
    }
}

}  // namespace

void MainWindow::goToRecord()
{
    if (!history_.loaded())
        return;
    const std::int32_t last = history_.lastIndex();
    const QString prompt =
        QString::fromUtf8(kGoToRecordPromptText)
            .arg(QString::fromStdString(recordDateText(0)), QString::fromStdString(recordDateText(last)))
            .arg(last);
    // Asked again after a text that names no record, the text kept and the
    // reason above the question.
    QString typed = QString::fromStdString(recordDateText(recordSlider_->value()));
    QString problem;
    for (;;) {
        const std::optional<QString> answer =
            dialogs_.askText(this, QString::fromUtf8(kGoToRecordTitle),
                             problem.isEmpty() ? prompt : problem + QStringLiteral("\n\n") + prompt, typed);
        if (!answer)
            return;
        typed = answer->trimmed();
        const RecordText read = readRecordText(typed.toStdString(), last);
        if (read.reading == RecordText::Reading::Record) {
            recordSlider_->setValue(std::int32_t(read.record));
            return;
        }
        problem = recordTextProblem(read, typed, last);
    }
}

void MainWindow::goToNextEvent()
{
    if (history_.loaded() && !chronicle_->choose(recordSlider_->value(), true))
        statusBar()->showMessage(QString::fromUtf8(kNoNextEventText), 2000);
}

void MainWindow::goToPreviousEvent()
{
    if (history_.loaded() && !chronicle_->choose(recordSlider_->value(), false))
        statusBar()->showMessage(QString::fromUtf8(kNoPreviousEventText), 2000);
}

void MainWindow::goToEvent(const WarEvent& event)
{
    if (history_.holdsRecord(event.from))
        showSliderAt(event.from);
}

void MainWindow::setSpeed(int index)
{
    speedIndex_ = std::clamp(index, 0, int(std::size(kSpeeds)) - 1);
    speeds_->actions().at(speedIndex_)->setChecked(true);
    playTimer_->setInterval(int(std::lround(kRecordMilliseconds / kSpeeds[speedIndex_])));
    statusBar()->showMessage(QStringLiteral("再生の速度: %1").arg(speeds_->actions().at(speedIndex_)->text()), 2000);
}

void MainWindow::slowDown()
{
    setSpeed(speedIndex_ - 1);
}

void MainWindow::speedUp()
{
    setSpeed(speedIndex_ + 1);
}

void MainWindow::zoomTo(int zoom)
{
    // The window grows by what the map needs, never past the screen's free
    // area, and never shrinks; a map that still does not fit is shown at the
    // largest whole zoom that does. A maximised window keeps its size.
    mapView_->chooseZoom(zoom);
    if (!isMaximized() && !isFullScreen()) {
        const QSize grown = size() + (mapView_->sizeFor(zoom) - mapView_->size()).expandedTo(QSize(0, 0));
        const QRect screen = this->screen()->availableGeometry();
        const QSize frame = frameGeometry().size() - size();
        resize(grown.boundedTo(screen.size() - frame));
        // Moved back onto the screen where it grew past its edge.
        const QRect placed(frameGeometry().topLeft(), size() + frame);
        move(std::clamp(placed.left(), screen.left(), std::max(screen.left(), screen.right() + 1 - placed.width())),
             std::clamp(placed.top(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - placed.height())));
        centralWidget()->layout()->activate();
    }
    if (mapView_->zoom() < zoom)
        statusBar()->showMessage(
            QStringLiteral("%1 倍の地図は画面に入らないため、%2 倍で表示しています").arg(zoom).arg(mapView_->zoom()),
            kZoomMessageMilliseconds);
}

void MainWindow::showHovered(std::optional<QPoint> pixel)
{
    const int province = pixel ? maps_->painter().provinceAt(pixel->x(), pixel->y()) : -1;
    if (!history_.loaded() || province < 0) {
        statusBar()->clearMessage();
        return;
    }
    if (comparison_->active()) {
        statusBar()->showMessage(comparison_->describeProvince(province));
        return;
    }
    const std::int32_t record = recordSlider_->value();
    const std::uint8_t owner = history_.readRecord(record).ownerCodes[std::size_t(province)];
    // The names in one pass: a name may hold "%1" of its own.
    statusBar()->showMessage(QString::fromUtf8(kProvinceHoverText)
                                 .arg(QString::number(province), QString::fromStdString(look_.name(owner)),
                                      look_.colour(owner) ? QString() : QString::fromUtf8(kNoColourOnMapText),
                                      QString::fromStdString(recordDateText(summary_.heldSince(province, record)))));
}

}  // namespace senki
