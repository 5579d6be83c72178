/*
 * Runs the record comparison between the viewer and the window's widgets. compare() asks for a
 * second record, compares the earlier with the later, and hands the result to the viewer. The
 * viewer's comparisonChanged then drives showComparison, which paints the map and fills the panel.
 * The first time, it also puts the panel in the legend's place; when the comparison ends, it
 * restores the legend and the earlier view. Escape and a cancelled choice only emit
 * leaveRequested, leaving the end to the window. The save button renders a scaled sheet of the
 * current comparison and writes it as PNG or BMP.
 */
#include "ui/comparison_controller.h"

#include "export/comparison_sheet.h"
#include "export/map_snapshot.h"
#include "history/history_store.h"
#include "ui/command_guard.h"
#include "ui/comparison_panel.h"
#include "ui/dialogs.h"
#include "ui/facts.h"
#include "ui/legend_panel.h"
#include "ui/map_view.h"
#include "ui/viewer.h"
#include "ui/written_message.h"

#include <QAction>
#include <QBoxLayout>
#include <QMainWindow>
#include <QStackedLayout>

#include <algorithm>
#include <utility>

namespace senki {

// Parented to the window, so it lives as long as the window's widgets it changes.
ComparisonController::ComparisonController(Dialogs& dialogs, const WindowParts& parts, Viewer& viewer,
                                           OpenInputsSource openInputs)
    : QObject(parts.window),
      dialogs_(dialogs),
      parts_(parts),
      viewer_(viewer),
      openInputs_(std::move(openInputs))
{
    panel_ = new ComparisonPanel(viewer.look(), parts.window->centralWidget());
    // As wide as the legend whose place it takes, so that the map keeps its size.
    setPanelWidth(parts.legend->maximumWidth());
    panel_->hide();
    parts.beside->addWidget(panel_);
    // Run through runGuarded so that an exception while saving reaches the error box instead of
    // the event loop.
    connect(panel_, &ComparisonPanel::saveRequested, this,
            [this] { runGuarded(dialogs_, parts_.window, [this] { savePicture(); }); });

    leaveAction_ = new QAction(this);
    leaveAction_->setObjectName(QStringLiteral("leaveComparisonAction"));
    leaveAction_->setShortcut(QKeySequence(Qt::Key_Escape));
    leaveAction_->setEnabled(false);
    // Added to the window, so Escape works whichever of its widgets has the focus. It stays
    // disabled until a comparison is shown.
    parts.window->addAction(leaveAction_);
    connect(leaveAction_, &QAction::triggered, this, &ComparisonController::leaveRequested);

    pictureDialog_.settings.filter = QStringLiteral("PNG / BMP (*.png *.bmp)");
    pictureDialog_.settings.defaultSuffix = QStringLiteral("png");
    pictureDialog_.settings.confirmOverwrite = true;
    // Every change of the viewer's comparison, whether started or ended, reaches showComparison.
    connect(&viewer_, &Viewer::comparisonChanged, this, &ComparisonController::showComparison);
}

bool ComparisonController::active() const
{
    // Follows the viewer's comparison, not shown_, so it is true as soon as the viewer holds one.
    return viewer_.comparison().has_value();
}

void ComparisonController::setPanelWidth(int width)
{
    panel_->setFixedWidth(width);
}

void ComparisonController::swapBesideMap(QWidget* hidden, QWidget* shown)
{
    // No resizing is needed, because the panel has the legend's width.
    hidden->hide();
    shown->show();
}

void ComparisonController::compare(const TerritoryPainter& painter)
{
    const HistoryStore& history = viewer_.history();
    // The viewer's record is read before the dialog opens.
    const std::int32_t shown = viewer_.record();
    if (!history.loaded())
        return;
    const std::optional<std::int32_t> chosen =
        dialogs_.chooseRecord(parts_.window, history, QStringLiteral("比較"),
                              QStringLiteral("表示中の記録と比べる日付:"), std::min(chosen_, history.lastIndex()));
    if (!chosen) {
        // Emitted even when no comparison is active; the window then shows its record again.
        emit leaveRequested();
        return;
    }
    chosen_ = *chosen;
    const Result<RecordComparison> comparison =
        compareRecords(history, std::min(shown, *chosen), std::max(shown, *chosen));
    if (!comparison) {
        // On failure the viewer keeps whatever comparison it had.
        dialogs_.showError(parts_.window, QString::fromStdString(comparison.error().message));
        return;
    }
    // Set before the viewer gets the comparison, so showComparison has a painter when
    // comparisonChanged arrives.
    painter_ = &painter;
    viewer_.compare(*comparison);
}

void ComparisonController::showComparison()
{
    if (const std::optional<RecordComparison>& comparison = viewer_.comparison()) {
        parts_.mapView->setPicture(comparisonPicture(*comparison, *painter_));
        panel_->showComparison(*comparison);
        // The legend swap and the remembered view happen once per comparison; a new comparison
        // while one is shown only repaints.
        if (!shown_) {
            shown_ = true;
            viewBefore_ = parts_.views->currentWidget();
            swapBesideMap(parts_.legend, panel_);
            leaveAction_->setEnabled(true);
        }
        // The map's page is brought forward on every comparison, even if another view was chosen
        // in between.
        parts_.views->setCurrentWidget(parts_.mapPage);
        return;
    }
    // The comparison ended before the panel was ever shown, so nothing needs restoring.
    if (!shown_)
        return;
    shown_ = false;
    leaveAction_->setEnabled(false);
    swapBesideMap(panel_, parts_.legend);
    if (parts_.views->currentWidget() == parts_.mapPage)
        parts_.views->setCurrentWidget(viewBefore_);
}

QString ComparisonController::describeProvince(int province) const
{
    // Only valid while comparing: it dereferences the viewer's comparison and indexes both owner
    // arrays by province.
    const RecordComparison& shown = *viewer_.comparison();
    const OwnerLook& look = viewer_.look();
    const std::uint8_t before = shown.holdings.fromOwners[std::size_t(province)];
    const std::uint8_t after = shown.holdings.toOwners[std::size_t(province)];
    const QString dates = comparisonDates(shown);
    if (before == after)
        return QString::fromUtf8(kComparedUnchangedText)
            .arg(QString::number(province), QString::fromStdString(look.name(after)), dates);
    return QString::fromUtf8(kComparedChangedText)
        .arg(QString::number(province), QString::fromStdString(look.name(before)),
             QString::fromStdString(look.name(after)), dates);
}

void ComparisonController::savePicture()
{
    if (!active())
        return;
    // Kept whole while the dialogs are up.
    const RecordComparison shown = *viewer_.comparison();
    pictureDialog_.suggestExport(openInputs_().save, shown.from, shown.to);
    // The user can cancel the dialog, and choosing an open input as the output also stops the
    // save.
    if (!pictureDialog_.executeForExport(dialogs_, parts_.window) ||
        outputIsAnInput(dialogs_, parts_.window, pictureDialog_.path(), openInputs_()))
        return;
    const std::filesystem::path path = pictureDialog_.path();
    // The format comes from the file's extension; any other name is refused with a warning.
    const std::optional<SnapshotFormat> format = snapshotFormatOf(path);
    if (!format) {
        dialogs_.showWarning(parts_.window, QStringLiteral("画像は .png か .bmp の名前で保存してください"));
        return;
    }
    // The saved image is a sheet drawn at kSheetScale from the copy, not the picture the map view
    // holds.
    const QImage sheet = comparisonSheet(shown, *painter_, viewer_.look(), kSheetScale);
    if (const Result<> written = writeMapSnapshot(sheet, path, *format); !written)
        dialogs_.showError(parts_.window, QString::fromStdString(written.error().message));
    else
        emit exported(writtenMessage(path));
}

}  // namespace senki
