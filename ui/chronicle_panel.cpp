#include "ui/chronicle_panel.h"

#include "chronicle/chronicle_text.h"

#include <QKeyEvent>

#include <utility>

namespace senki {

ChroniclePanel::ChroniclePanel(const OwnerLook& look, QWidget* parent) : QListWidget(parent), look_(look)
{
    setObjectName(QStringLiteral("chronicle"));
    setAccessibleName(QStringLiteral("戦記"));
    setWordWrap(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemClicked, this, &ChroniclePanel::emitChosen);
}

void ChroniclePanel::showEvents(std::vector<WarEvent> events)
{
    events_ = std::move(events);
    refresh();
}

void ChroniclePanel::refresh()
{
    const int current = currentRow();
    clear();
    for (const WarEvent& event : events_)
        addItem(warEventText(event, look_));
    if (current >= 0 && current < count())
        setCurrentRow(current);
}

std::optional<WarEvent> ChroniclePanel::chosen() const
{
    const int row = currentRow();
    if (row < 0 || row >= int(events_.size()) || !currentItem() || !currentItem()->isSelected())
        return std::nullopt;
    return events_[std::size_t(row)];
}

bool ChroniclePanel::choose(std::int32_t record, bool forward)
{
    int row = -1;
    if (forward) {
        for (std::size_t i = 0; i < events_.size() && row < 0; ++i)
            if (events_[i].from > record)
                row = int(i);
    } else {
        for (std::size_t i = events_.size(); i-- > 0 && row < 0;)
            if (events_[i].from < record)
                row = int(i);
    }
    if (row < 0)
        return false;
    setCurrentRow(row);
    emitChosen();
    return true;
}

void ChroniclePanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emitChosen();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void ChroniclePanel::emitChosen()
{
    if (const std::optional<WarEvent> event = chosen())
        emit eventChosen(*event);
}

}  // namespace senki
