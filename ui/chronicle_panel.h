#pragma once
// 戦記: the events of the war found in its history (chronicle/), one line
// each with its dates, in the words of the player's names. A click or Enter
// on an event asks to show it: the window goes to its first record and
// marks its provinces.

#include "chronicle/war_events.h"
#include "map/owner_look.h"

#include <QListWidget>

#include <optional>
#include <vector>

namespace senki {

class ChroniclePanel : public QListWidget {
    Q_OBJECT
public:
    // Tells the events in the words of `look`, which outlives it.
    explicit ChroniclePanel(const OwnerLook& look, QWidget* parent = nullptr);

    void showEvents(std::vector<WarEvent> events);
    // The events told again after the look changed.
    void refresh();
    const std::vector<WarEvent>& events() const { return events_; }

    // The event chosen last, while it is in the list.
    std::optional<WarEvent> chosen() const;
    // Chooses the first event after (`forward`) or before `record`, and
    // asks to show it; false when there is none.
    bool choose(std::int32_t record, bool forward);

signals:
    void eventChosen(const WarEvent& event);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void emitChosen();

    const OwnerLook& look_;
    std::vector<WarEvent> events_;
};

}  // namespace senki
