#pragma once
// The legend beside the map: the owners on the map at the record shown, each
// with its colour and how many provinces it holds, largest first.

#include "map/owner_look.h"
#include "map/war_summary.h"

#include <QListWidget>

#include <vector>

namespace senki {

class LegendPanel : public QListWidget {
    Q_OBJECT
public:
    explicit LegendPanel(QWidget* parent = nullptr);

    void showOwners(const std::vector<OwnerHolding>& owners);

private:
    std::vector<OwnerHolding> shown_;
};

// A small square of the owner's colour, framed; crossed out for codes that
// paint none.
QPixmap ownerSwatch(std::uint8_t owner);

}  // namespace senki
