/*
 * Fills a list with one swatch-and-text item per owner holding. Each item carries its owner code
 * under Qt::UserRole, so a double-click and the context menu can both emit namingRequested for it.
 * showOwners keeps the last list in shown_ and skips the rebuild when the new list matches it on
 * owner and province count. refresh empties shown_ first, so the same owners are rebuilt with the
 * changed look.
 */
#include "ui/legend_panel.h"

#include "map/facts.h"
#include "ui/facts.h"
#include "ui/plain_text.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace senki {

namespace {
constexpr int kSwatch = 14;
constexpr int kOwnerRole = Qt::UserRole;
}  // namespace

QPixmap ownerSwatch(std::uint8_t owner, const OwnerLook& look)
{
    QPixmap swatch(kSwatch, kSwatch);
    const std::optional<Rgb> colour = look.colour(owner);
    swatch.fill(colour ? QColor::fromRgb(*colour) : QColor(Qt::transparent));
    QPainter painter(&swatch);
    painter.setPen(Qt::black);
    // Drawn to size minus 1, so the frame's right and bottom edges fall inside the 14-pixel
    // pixmap.
    painter.drawRect(0, 0, kSwatch - 1, kSwatch - 1);
    if (!colour)
        painter.drawLine(0, kSwatch - 1, kSwatch - 1, 0);  // no colour of its own
    painter.end();
    return swatch;
}

LegendPanel::LegendPanel(const OwnerLook& look, QWidget* parent) : QListWidget(parent), look_(look)
{
    setObjectName(QStringLiteral("legend"));
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(kSwatch, kSwatch));
    connect(this, &QListWidget::itemDoubleClicked, this, [this](const QListWidgetItem* item) {
        // The owner code comes back from the item's data as an int and is narrowed to the uint8_t
        // it was stored from.
        emit namingRequested(std::uint8_t(item->data(kOwnerRole).toInt()));
    });
}

void LegendPanel::showOwners(const std::vector<OwnerHolding>& owners)
{
    // Most records hold the same owners as the one before: nothing to redo.
    const auto same = [](const OwnerHolding& a, const OwnerHolding& b) {
        return a.owner == b.owner && a.provinces == b.provinces;
    };
    // The four-iterator std::equal compares lengths too, so a list that only grew or shrank is
    // still rebuilt.
    if (std::equal(owners.begin(), owners.end(), shown_.begin(), shown_.end(), same))
        return;
    shown_ = owners;
    clear();
    for (const OwnerHolding& holding : owners) {
        auto* item = new QListWidgetItem(QIcon(ownerSwatch(holding.owner, look_)),
                                         QString::fromStdString(look_.name(holding.owner)) + QStringLiteral(": ") +
                                             QString::fromUtf8(kProvinceCountText).arg(holding.provinces));
        // Stored so that the double-click and context-menu handlers know which owner the row
        // shows.
        item->setData(kOwnerRole, holding.owner);
        item->setToolTip(QString::fromUtf8(kNamingHintText));
        addItem(item);
    }
}

void LegendPanel::refresh()
{
    std::vector<OwnerHolding> owners;
    // Swapping leaves shown_ empty, so the comparison in showOwners cannot match, and the same
    // owners are drawn with the new names and colours.
    owners.swap(shown_);
    showOwners(owners);
}

void LegendPanel::contextMenuEvent(QContextMenuEvent* event)
{
    const QListWidgetItem* item = itemAt(event->pos());
    // A right-click between rows shows no menu.
    if (!item)
        return;
    const auto owner = std::uint8_t(item->data(kOwnerRole).toInt());
    QMenu menu(this);
    menu.addAction(
        literalMenuText(QStringLiteral("%1 の名前と色...").arg(QString::fromStdString(look_.shortName(owner)))), this,
        [this, owner] { emit namingRequested(owner); });
    menu.exec(event->globalPos());
}

}  // namespace senki
