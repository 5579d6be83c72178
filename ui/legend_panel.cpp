#include "ui/legend_panel.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace senki {

namespace {
constexpr int kSwatch = 14;
}  // namespace

QPixmap ownerSwatch(std::uint8_t owner)
{
    QPixmap swatch(kSwatch, kSwatch);
    const std::optional<QColor> colour = ownerColour(owner);
    swatch.fill(colour.value_or(Qt::transparent));
    QPainter painter(&swatch);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, kSwatch - 1, kSwatch - 1);
    if (!colour)
        painter.drawLine(0, kSwatch - 1, kSwatch - 1, 0);  // no colour of its own
    painter.end();
    return swatch;
}

LegendPanel::LegendPanel(QWidget* parent) : QListWidget(parent)
{
    setObjectName(QStringLiteral("legend"));
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(kSwatch, kSwatch));
}

void LegendPanel::showOwners(const std::vector<OwnerHolding>& owners)
{
    // Most records hold the same owners as the one before: nothing to redo.
    const auto same = [](const OwnerHolding& a, const OwnerHolding& b) {
        return a.owner == b.owner && a.provinces == b.provinces;
    };
    if (std::equal(owners.begin(), owners.end(), shown_.begin(), shown_.end(), same))
        return;
    shown_ = owners;
    clear();
    for (const OwnerHolding& holding : owners) {
        addItem(new QListWidgetItem(QIcon(ownerSwatch(holding.owner)),
                                    QStringLiteral("%1: %2 州").arg(ownerName(holding.owner)).arg(holding.provinces)));
    }
}

}  // namespace senki
