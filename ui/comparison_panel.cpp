/*
 * Beside the map during a comparison, shows a heading, a read-only table of owners and a save
 * button, stacked vertically. showComparison rewrites the heading and refills every row on each
 * call, so the panel always reflects the comparison given last. The save button only emits
 * saveRequested; the saving is done elsewhere.
 */
#include "ui/comparison_panel.h"

#include "export/record_comparison.h"
#include "ui/legend_panel.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace senki {

namespace {

// Extra pixels added to the font height for each row.
constexpr int kRowPadding = 6;

// The column indexes, in the order of the table's headings; ColumnCount is the number of columns.
enum Column { OwnerColumn, EarlierColumn, LaterColumn, GainedColumn, LostColumn, ColumnCount };

QTableWidgetItem* numberItem(int value)
{
    auto* item = new QTableWidgetItem(QString::number(value));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

}  // namespace

ComparisonPanel::ComparisonPanel(const OwnerLook& look, QWidget* parent) : QWidget(parent), look_(look)
{
    setObjectName(QStringLiteral("comparisonPanel"));
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("comparisonHeading"));
    heading_->setWordWrap(true);
    // Plain text, so dates and names are never read as markup.
    heading_->setTextFormat(Qt::PlainText);

    // It starts with no rows; showComparison sets the count.
    table_ = new QTableWidget(0, ColumnCount, this);
    table_->setObjectName(QStringLiteral("comparisonTable"));
    QStringList headings;
    // The labels come from kOwnerTableHeadings in order, and the Column values index into that
    // order.
    for (const char* heading : kOwnerTableHeadings)
        headings.append(QString::fromUtf8(heading));
    table_->setHorizontalHeaderLabels(headings);
    table_->verticalHeader()->hide();
    // A font height of 14 gives rows 20 pixels high.
    table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + kRowPadding);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Number columns fit their contents, and the owner column takes the rest of the fixed width.
    table_->horizontalHeader()->setSectionResizeMode(OwnerColumn, QHeaderView::Stretch);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionMode(QAbstractItemView::NoSelection);
    // With no selection or focus, the table is for reading only and keys stay with the window.
    table_->setFocusPolicy(Qt::NoFocus);

    save_ = new QPushButton(QStringLiteral("画像を保存..."), this);
    save_->setObjectName(QStringLiteral("saveComparisonButton"));
    save_->setFocusPolicy(Qt::NoFocus);  // the keys stay with the timeline and Escape
    connect(save_, &QPushButton::clicked, this, &ComparisonPanel::saveRequested);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(heading_);
    // Stretch factor 1: the table takes all spare height between the heading and the button.
    layout->addWidget(table_, 1);
    layout->addWidget(save_);
}

void ComparisonPanel::showComparison(const RecordComparison& comparison)
{
    // Three lines: the dates, the count of provinces that changed hands, and the Escape hint.
    heading_->setText(QStringLiteral("%1\n持ち主が変わった州: %2\nEsc でもとの表示に戻ります")
                          .arg(comparisonDates(comparison))
                          .arg(comparison.holdings.changed.size()));
    const std::vector<OwnerBalance>& owners = comparison.holdings.owners;
    // Growing or shrinking the row count first means each row below is filled exactly once.
    table_->setRowCount(int(owners.size()));
    for (int row = 0; row < int(owners.size()); ++row) {
        const OwnerBalance& owner = owners[std::size_t(row)];
        // The table takes ownership of each new item and deletes the one it replaces.
        table_->setItem(row, OwnerColumn,
                        new QTableWidgetItem(QIcon(ownerSwatch(owner.owner, look_)),
                                             QString::fromStdString(look_.name(owner.owner))));
        table_->setItem(row, EarlierColumn, numberItem(owner.atFrom));
        table_->setItem(row, LaterColumn, numberItem(owner.atTo));
        table_->setItem(row, GainedColumn, numberItem(owner.gained));
        table_->setItem(row, LostColumn, numberItem(owner.lost));
    }
}

}  // namespace senki
