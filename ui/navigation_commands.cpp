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
#include "ui/viewer.h"

#include <QActionGroup>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace senki {

void MainWindow::goToNextChange()
{
    if (!viewer_->loaded())
        return;
    if (const std::optional<std::int32_t> next = viewer_->summary().nextChange(viewer_->record()))
        viewer_->show(*next);
}

void MainWindow::goToPreviousChange()
{
    if (!viewer_->loaded())
        return;
    if (const std::optional<std::int32_t> previous = viewer_->summary().previousChange(viewer_->record()))
        viewer_->show(*previous);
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
    if (!viewer_->loaded())
        return;
    const std::int32_t last = viewer_->history().lastIndex();
    const QString prompt =
        QString::fromUtf8(kGoToRecordPromptText)
            .arg(QString::fromStdString(recordDateText(0)), QString::fromStdString(recordDateText(last)))
            .arg(last);
    // Asked again after a text that names no record, the text kept and the
    // reason above the question.
    QString typed = QString::fromStdString(recordDateText(viewer_->record()));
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
            viewer_->show(std::int32_t(read.record));
            return;
        }
        problem = recordTextProblem(read, typed, last);
    }
}

void MainWindow::goToNextEvent()
{
    if (viewer_->loaded() && !chronicle_->choose(viewer_->record(), true))
        statusBar()->showMessage(QString::fromUtf8(kNoNextEventText), 2000);
}

void MainWindow::goToPreviousEvent()
{
    if (viewer_->loaded() && !chronicle_->choose(viewer_->record(), false))
        statusBar()->showMessage(QString::fromUtf8(kNoPreviousEventText), 2000);
}

void MainWindow::goToEvent(const WarEvent& event)
{
    // Shown again where it is shown already, so that its provinces are marked.
    if (event.from == viewer_->record())
        viewer_->showAgain();
    else if (viewer_->history().holdsRecord(event.from))
        viewer_->show(event.from);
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
    // The window keeps its size: a map larger than its view scrolls.
    mapView_->chooseZoom(zoom);
}

void MainWindow::showHovered(std::optional<QPoint> pixel)
{
    const int province = pixel ? maps_->painter().provinceAt(pixel->x(), pixel->y()) : -1;
    if (!viewer_->loaded() || province < 0) {
        statusBar()->clearMessage();
        return;
    }
    if (comparison_->active()) {
        statusBar()->showMessage(comparison_->describeProvince(province));
        return;
    }
    const std::int32_t record = viewer_->record();
    const std::uint8_t owner = viewer_->history().readRecord(record).ownerCodes[std::size_t(province)];
    const OwnerLook& look = viewer_->look();
    // The names in one pass: a name may hold "%1" of its own.
    statusBar()->showMessage(
        QString::fromUtf8(kProvinceHoverText)
            .arg(QString::number(province), QString::fromStdString(look.name(owner)),
                 look.colour(owner) ? QString() : QString::fromUtf8(kNoColourOnMapText),
                 QString::fromStdString(recordDateText(viewer_->summary().heldSince(province, record)))));
}

}  // namespace senki
