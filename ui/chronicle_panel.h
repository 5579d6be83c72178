#pragma once
// 戦記: the events of the war found in its history (chronicle/), one line
// each with its dates, in the words of the player's names. A click or Enter
// on an event asks to show it: the window goes to its first record and
// marks its provinces.
//
// The events are found on a worker thread, once per history, and a list of
// any length is shown at once: its rows are told only as they come into
// view, all of one height.

#include "chronicle/war_events.h"
#include "map/owner_look.h"

#include <QAbstractListModel>
#include <QListView>

#include <memory>
#include <optional>
#include <vector>

namespace senki {

class BackgroundJob;

// The events as rows, each told in the words of `look` when it is shown.
class ChronicleModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ChronicleModel(const OwnerLook& look, QObject* parent = nullptr) : QAbstractListModel(parent), look_(look)
    {
    }

    void setEvents(std::vector<WarEvent> events);
    const std::vector<WarEvent>& events() const { return events_; }
    // Every row told again after the look changed.
    void retell();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const OwnerLook& look_;
    std::vector<WarEvent> events_;
};

class ChroniclePanel : public QListView {
    Q_OBJECT
public:
    // Tells the events in the words of `look`, which outlives it.
    explicit ChroniclePanel(const OwnerLook& look, QWidget* parent = nullptr);

    // Lists the events of `history`, found on a worker thread: the list is
    // empty until they are. The same history again keeps its list; the events
    // of a history replaced before they were found are dropped.
    void findEvents(const HistoryStore& history);
    // From findEvents() until the events of the history given last are listed.
    bool finding() const;
    // The events told again after the look changed.
    void refresh();
    const std::vector<WarEvent>& events() const { return model_->events(); }

    // The event chosen last, while it is in the list.
    std::optional<WarEvent> chosen() const;
    // Chooses the first event after (`forward`) or before `record`, and
    // asks to show it; false when there is none.
    bool choose(std::int32_t record, bool forward);

signals:
    void eventChosen(const WarEvent& event);
    // Another list of events is shown: the events found, or none while they are being found.
    void eventsListed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void startFinding();
    void emitChosen();

    ChronicleModel* model_;
    BackgroundJob* finder_;
    std::shared_ptr<const HistoryStore> history_;  // whose events are listed, or being found
    bool listed_ = false;                          // the events of history_ are in the list
};

}  // namespace senki
