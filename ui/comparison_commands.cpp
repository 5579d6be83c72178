// 移動 > "比較...": the record shown against one the user picks, from the
// earlier of the two to the later, as the comparison's picture in the map
// view and its table of owners in the legend's place, until Escape or until
// another record is shown.

#include "export/map_snapshot.h"
#include "export/record_comparison.h"
#include "ui/comparison_panel.h"
#include "ui/dialogs.h"
#include "ui/legend_panel.h"
#include "ui/main_window.h"
#include "ui/map_view.h"
#include "ui/timeline_slider.h"

#include <QAction>
#include <QBoxLayout>
#include <QLayout>
#include <QStackedLayout>

#include <algorithm>

namespace senki {

namespace {
constexpr int kComparisonPanelWidth = 250;
}  // namespace

// Both beside the map have a fixed width: the window grows or shrinks by
// their difference, as zoom does, and a maximised window keeps its size.
void MainWindow::swapBesideMap(QWidget* hidden, QWidget* shown)
{
    const int wanted = width() + shown->width() - hidden->width();
    hidden->hide();
    shown->show();
    if (isMaximized() || isFullScreen())
        return;
    // The layouts take the change at once, so that the window's least width
    // allows the one wanted.
    centralWidget()->layout()->activate();
    layout()->activate();
    resize(wanted, height());
}

void MainWindow::buildComparison(QBoxLayout* beside)
{
    comparison_.panel = new ComparisonPanel(centralWidget());
    comparison_.panel->setFixedWidth(kComparisonPanelWidth);
    comparison_.panel->hide();
    beside->addWidget(comparison_.panel);
    auto* saveAction = new QAction(this);
    wire(saveAction, &MainWindow::saveComparisonPicture);
    connect(comparison_.panel, &ComparisonPanel::saveRequested, saveAction, &QAction::trigger);

    comparison_.leaveAction = new QAction(this);
    comparison_.leaveAction->setObjectName(QStringLiteral("leaveComparisonAction"));
    comparison_.leaveAction->setShortcut(QKeySequence(Qt::Key_Escape));
    comparison_.leaveAction->setEnabled(false);
    addAction(comparison_.leaveAction);
    wire(comparison_.leaveAction, &MainWindow::leaveComparison);

    comparison_.pictureDialog.settings.filter = QStringLiteral("PNG / BMP (*.png *.bmp)");
    comparison_.pictureDialog.settings.defaultSuffix = QStringLiteral("png");
}

void MainWindow::compareWithRecord()
{
    if (!history_.loaded())
        return;
    const std::optional<std::int32_t> chosen =
        dialogs_.chooseRecord(this, history_, QStringLiteral("比較"), QStringLiteral("表示中の記録と比べる日付:"),
                              std::min(comparison_.chosen, history_.lastIndex()));
    if (!chosen) {
        leaveComparison();
        return;
    }
    comparison_.chosen = *chosen;
    const std::int32_t shown = recordSlider_->value();
    const Result<RecordComparison> comparison =
        compareRecords(history_, std::min(shown, *chosen), std::max(shown, *chosen));
    if (!comparison) {
        dialogs_.showError(this, QString::fromStdString(comparison.error().message));
        return;
    }
    comparison_.shown = *comparison;
    mapView_->setPicture(comparisonPicture(*comparison, maps_->painter()));
    comparison_.panel->showComparison(*comparison);
    if (!comparison_.active) {
        comparison_.active = true;
        comparison_.viewBefore = views_->currentWidget();
        swapBesideMap(legend_, comparison_.panel);
        comparison_.leaveAction->setEnabled(true);
    }
    views_->setCurrentWidget(mapView_);
}

// The hover text while comparing: the province's owners at both records.
QString MainWindow::describeComparedProvince(int province) const
{
    const std::uint8_t before = comparison_.shown.holdings.fromOwners[std::size_t(province)];
    const std::uint8_t after = comparison_.shown.holdings.toOwners[std::size_t(province)];
    const QString dates = comparisonDates(comparison_.shown);
    if (before == after)
        return QStringLiteral("州 %1 — %2 — 変化なし (%3)").arg(province).arg(ownerName(after), dates);
    return QStringLiteral("州 %1 — %2 → %3 (%4)").arg(province).arg(ownerName(before), ownerName(after), dates);
}

void MainWindow::leaveComparison()
{
    if (comparison_.active)
        showSliderRecord();  // which ends the comparison
}

void MainWindow::endComparison()
{
    if (!comparison_.active)
        return;
    comparison_.active = false;
    comparison_.leaveAction->setEnabled(false);
    swapBesideMap(comparison_.panel, legend_);
    // Unless another view was chosen meanwhile.
    if (views_->currentWidget() == mapView_)
        views_->setCurrentWidget(comparison_.viewBefore);
}

void MainWindow::saveComparisonPicture()
{
    if (!comparison_.active)
        return;
    if (!comparison_.pictureDialog.executeForExport(dialogs_, this) ||
        outputIsOpenSave(comparison_.pictureDialog.path()))
        return;
    const std::filesystem::path path = comparison_.pictureDialog.path();
    const std::optional<SnapshotFormat> format = snapshotFormatOf(path);
    if (!format) {
        dialogs_.showWarning(this, QStringLiteral("画像は .png か .bmp の名前で保存してください"));
        return;
    }
    // The view holds the comparison's picture at its own size.
    if (const Result<> written = writeMapSnapshot(mapView_->picture(), path, *format); !written)
        dialogs_.showError(this, QString::fromStdString(written.error().message));
}

}  // namespace senki
