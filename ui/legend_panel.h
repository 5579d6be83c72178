#pragma once
// The legend beside the map: the owners on the map at the record shown, each
// with its colour and how many provinces it holds, largest first, named as
// the player named them. A double-click or the context menu on an owner asks
// to name it and choose its colour.

#include "map/owner_look.h"
#include "map/war_summary.h"

#include <QListWidget>

#include <vector>

namespace senki {

class LegendPanel : public QListWidget {
    Q_OBJECT
public:
    // Names and colours the owners as `look` shows them, which outlives it.
    explicit LegendPanel(const OwnerLook& look, QWidget* parent = nullptr);

    void showOwners(const std::vector<OwnerHolding>& owners);
    // Shows the owners again after the look changed.
    void refresh();

signals:
    // The user asked to name `owner` and choose its colour.
    void namingRequested(std::uint8_t owner);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    const OwnerLook& look_;
    std::vector<OwnerHolding> shown_;
};

// A small square of the owner's colour, framed; crossed out for codes that
// paint none.
QPixmap ownerSwatch(std::uint8_t owner, const OwnerLook& look);

}  // namespace senki
