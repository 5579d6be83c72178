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
#include "ui/written_message.h"

#include <QAction>
#include <QBoxLayout>
#include <QMainWindow>
#include <QStackedLayout>

#include <algorithm>
#include <utility>

namespace senki {

ComparisonController::ComparisonController(Dialogs& dialogs, const WindowParts& parts, const OwnerLook& look,
                                           OpenInputsSource openInputs)
    : QObject(parts.window),
      dialogs_(dialogs),
      parts_(parts),
      look_(look),
      openInputs_(std::move(openInputs))
{
    panel_ = new ComparisonPanel(look, parts.window->centralWidget());
    // As wide as the legend whose place it takes, so that the window keeps its size.
    panel_->setFixedWidth(parts.legend->maximumWidth());
    panel_->hide();
    parts.beside->addWidget(panel_);
    connect(panel_, &ComparisonPanel::saveRequested, this,
            [this] { runGuarded(dialogs_, parts_.window, [this] { savePicture(); }); });

    leaveAction_ = new QAction(this);
    leaveAction_->setObjectName(QStringLiteral("leaveComparisonAction"));
    leaveAction_->setShortcut(QKeySequence(Qt::Key_Escape));
    leaveAction_->setEnabled(false);
    parts.window->addAction(leaveAction_);
    connect(leaveAction_, &QAction::triggered, this, &ComparisonController::leaveRequested);

    pictureDialog_.settings.filter = QStringLiteral("PNG / BMP (*.png *.bmp)");
    pictureDialog_.settings.defaultSuffix = QStringLiteral("png");
    pictureDialog_.settings.confirmOverwrite = true;
}

void ComparisonController::swapBesideMap(QWidget* hidden, QWidget* shown)
{
    hidden->hide();
    shown->show();
}

void ComparisonController::compare(const HistoryStore& history, const TerritoryPainter& painter, std::int32_t shown)
{
    if (!history.loaded())
        return;
    const std::optional<std::int32_t> chosen =
        dialogs_.chooseRecord(parts_.window, history, QStringLiteral("比較"),
                              QStringLiteral("表示中の記録と比べる日付:"), std::min(chosen_, history.lastIndex()));
    if (!chosen) {
        emit leaveRequested();
        return;
    }
    chosen_ = *chosen;
    const Result<RecordComparison> comparison =
        compareRecords(history, std::min(shown, *chosen), std::max(shown, *chosen));
    if (!comparison) {
        dialogs_.showError(parts_.window, QString::fromStdString(comparison.error().message));
        return;
    }
    shown_ = *comparison;
    painter_ = &painter;
    parts_.mapView->setPicture(comparisonPicture(*comparison, painter));
    panel_->showComparison(*comparison);
    if (!active_) {
        active_ = true;
        viewBefore_ = parts_.views->currentWidget();
        swapBesideMap(parts_.legend, panel_);
        leaveAction_->setEnabled(true);
    }
    parts_.views->setCurrentWidget(parts_.mapView);
}

QString ComparisonController::describeProvince(int province) const
{
    const std::uint8_t before = shown_.holdings.fromOwners[std::size_t(province)];
    const std::uint8_t after = shown_.holdings.toOwners[std::size_t(province)];
    const QString dates = comparisonDates(shown_);
    if (before == after)
        return QString::fromUtf8(kComparedUnchangedText)
            .arg(QString::number(province), QString::fromStdString(look_.name(after)), dates);
    return QString::fromUtf8(kComparedChangedText)
        .arg(QString::number(province), QString::fromStdString(look_.name(before)),
             QString::fromStdString(look_.name(after)), dates);
}

void ComparisonController::end()
{
    if (!active_)
        return;
    active_ = false;
    leaveAction_->setEnabled(false);
    swapBesideMap(panel_, parts_.legend);
    if (parts_.views->currentWidget() == parts_.mapView)
        parts_.views->setCurrentWidget(viewBefore_);
}

void ComparisonController::savePicture()
{
    if (!active_)
        return;
    pictureDialog_.suggestExport(openInputs_().save, shown_.from, shown_.to);
    if (!pictureDialog_.executeForExport(dialogs_, parts_.window) ||
        outputIsAnInput(dialogs_, parts_.window, pictureDialog_.path(), openInputs_()))
        return;
    const std::filesystem::path path = pictureDialog_.path();
    const std::optional<SnapshotFormat> format = snapshotFormatOf(path);
    if (!format) {
        dialogs_.showWarning(parts_.window, QStringLiteral("画像は .png か .bmp の名前で保存してください"));
        return;
    }
    const QImage sheet = comparisonSheet(shown_, *painter_, look_, kSheetScale);
    if (const Result<> written = writeMapSnapshot(sheet, path, *format); !written)
        dialogs_.showError(parts_.window, QString::fromStdString(written.error().message));
    else
        emit exported(writtenMessage(path));
}

}  // namespace senki
