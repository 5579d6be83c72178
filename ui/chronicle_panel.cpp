/*
 * Lists a history's war events as uniform two-line rows and reports which one the user picks.
 * ChronicleModel keeps the events and builds each row's text with warEventText only when a view
 * asks for it, so a change of look needs only retell(). ChroniclePanel copies each new history
 * into a shared pointer, empties the list, and has a BackgroundJob find the events on a worker
 * thread. Its done callback lists them only if that history is still the latest. A click, Enter or
 * choose() emits eventChosen for the selected row.
 */
#include "ui/chronicle_panel.h"

#include "chronicle/chronicle_text.h"
#include "ui/background_job.h"

#include <QKeyEvent>
#include <QStyledItemDelegate>

#include <algorithm>
#include <utility>

namespace senki {

namespace {

// Every row two lines high, however long its text: the list never measures
// its rows one by one, and a longer text ends with "…" (its tip tells it whole).
class TwoLineRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The height is two line spacings plus 4 pixels, whatever the text's length. For example, a
    // line spacing of 15 gives rows 34 pixels high. The base hint supplies only the width.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        return {size.width(), 2 * option.fontMetrics.lineSpacing() + 4};
    }
};

}  // namespace

// Resetting the model makes attached views drop their old rows before the new vector is in place.
void ChronicleModel::setEvents(std::vector<WarEvent> events)
{
    beginResetModel();
    events_ = std::move(events);
    endResetModel();
}

void ChronicleModel::retell()
{
    // Skipped on an empty list, since index(rowCount() - 1) would then be an invalid index.
    if (!events_.empty())
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::DisplayRole, Qt::ToolTipRole});
}

int ChronicleModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : int(events_.size());
}

QVariant ChronicleModel::data(const QModelIndex& index, int role) const
{
    // Out-of-range rows and every other role give an empty QVariant. Display and tooltip share one
    // text: the delegate cuts it off at two lines and the tip shows it whole.
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    return warEventText(events_[std::size_t(index.row())], look_);
}

ChroniclePanel::ChroniclePanel(const OwnerLook& look, QWidget* parent)
    : QListView(parent),
      model_(new ChronicleModel(look, this)),
      finder_(new BackgroundJob(this))
{
    setObjectName(QStringLiteral("chronicle"));
    setAccessibleName(QStringLiteral("戦記"));
    setModel(model_);
    setItemDelegate(new TwoLineRows(this));
    // Uniform sizes let the view take one row's hint for all rows, so a long list is not measured
    // row by row.
    setUniformItemSizes(true);
    setWordWrap(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListView::clicked, this, &ChroniclePanel::emitChosen);
}

void ChroniclePanel::findEvents(const HistoryStore& history)
{
    // A history whose historyData() compares equal to the one listed or being found keeps the
    // current list and its search.
    if (history_ && history_->historyData() == history.historyData())
        return;
    // A copy, so the worker reads nothing the window may change meanwhile.
    history_ = std::make_shared<const HistoryStore>(history);
    listed_ = false;
    model_->setEvents({});
    emit eventsListed();
    // While a search runs, the new history waits. The running search's callback sees history_ has
    // changed and starts again.
    if (!finder_->running())
        startFinding();
}

bool ChroniclePanel::finding() const
{
    return history_ && !listed_;
}

void ChroniclePanel::startFinding()
{
    // Captured by value, so the worker's history stays alive even if history_ is replaced before
    // it finishes.
    std::shared_ptr<const HistoryStore> history = history_;
    finder_->start<std::vector<WarEvent>>(
        [history](const ProgressCallback&) -> Result<std::vector<WarEvent>> { return findWarEvents(*history); },
        [this, history](Result<std::vector<WarEvent>> events) {
            // Pointer identity: any findEvents() after this search began replaced history_, so
            // these events are dropped.
            if (history != history_) {
                startFinding();  // another history came meanwhile
                return;
            }
            listed_ = true;
            // A failed search still counts as listed, with no events, so finding() turns false.
            model_->setEvents(events ? std::move(*events) : std::vector<WarEvent>());
            emit eventsListed();
        });
}

void ChroniclePanel::refresh()
{
    model_->retell();
}

std::optional<WarEvent> ChroniclePanel::chosen() const
{
    const QModelIndex current = currentIndex();
    // A current index can exist without a selection. Only a selected row counts as chosen.
    if (!current.isValid() || !selectionModel()->isSelected(current))
        return std::nullopt;
    return events()[std::size_t(current.row())];
}

bool ChroniclePanel::choose(std::int32_t record, bool forward)
{
    // The events are in the order of their first records.
    const std::vector<WarEvent>& events = this->events();
    // Forward finds the first event whose from is after record. Backward finds the first whose
    // from is at or after record, then steps back one. Example: froms 10, 20, 30 and record 20
    // give index 2 (30) forward and index 0 (10) backward.
    const auto after = std::partition_point(
        events.begin(), events.end(), [&](const WarEvent& e) { return forward ? e.from <= record : e.from < record; });
    if (forward ? after == events.end() : after == events.begin())
        return false;
    // Under single selection, setting the current index also selects the row, which chosen() needs
    // before emitChosen runs.
    setCurrentIndex(model_->index(int(after - events.begin()) - (forward ? 0 : 1)));
    emitChosen();
    return true;
}

void ChroniclePanel::keyPressEvent(QKeyEvent* event)
{
    // Return and Enter are consumed here. Every other key goes to the list view's own handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emitChosen();
        return;
    }
    QListView::keyPressEvent(event);
}

void ChroniclePanel::emitChosen()
{
    // Nothing is emitted when no row is selected.
    if (const std::optional<WarEvent> event = chosen())
        emit eventChosen(*event);
}

}  // namespace senki
