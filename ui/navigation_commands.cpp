// Moving through a long war: to the records where the map changes, to a
// date, at six speeds, at three zooms; and what lies under the pointer.

#include "history/calendar.h"
#include "history/record_text.h"
#include "ui/comparison_controller.h"
#include "ui/dialogs.h"
#include "ui/legend_panel.h"
#include "ui/main_window.h"
#include "ui/map_view.h"
#include "ui/timeline_slider.h"

#include <QActionGroup>
#include <QStatusBar>
#include <QTimer>

#include <cmath>

namespace senki {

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

void MainWindow::goToRecord()
{
    if (!history_.loaded())
        return;
    const std::optional<QString> answer =
        dialogs_.askText(this, QStringLiteral("日付を指定"), QStringLiteral("日付 (1941/06/下旬) または記録の番号:"),
                         QString::fromStdString(recordDateText(recordSlider_->value())));
    if (!answer)
        return;
    const Result<std::int32_t> record = parseRecord(answer->trimmed().toStdString(), history_.lastIndex());
    if (!record) {
        dialogs_.showWarning(this, QString::fromStdString(record.error().message));
        return;
    }
    recordSlider_->setValue(*record);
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
    // The window grows or shrinks by what the map needs; a maximised window
    // keeps its size, and the map the largest zoom that fits it.
    if (isMaximized() || isFullScreen())
        return;
    resize(size() + mapView_->sizeFor(zoom) - mapView_->size());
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
    const std::optional<QColor> colour = ownerColour(owner);
    statusBar()->showMessage(QStringLiteral("州 %1 — %2 (%3) — %4 から")
                                 .arg(province)
                                 .arg(ownerName(owner))
                                 .arg(colour ? colour->name(QColor::HexRgb).toUpper() : QStringLiteral("色なし"))
                                 .arg(QString::fromStdString(recordDateText(summary_.heldSince(province, record)))));
}

}  // namespace senki
