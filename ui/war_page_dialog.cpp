/*
 * Builds the export dialog: two record boxes bounded by the history, a zoom box and a title field,
 * all seeded from the previous options, and a note. choicesChanged runs once at construction and
 * again on each change of either record box. It enables the accept button only while the first
 * record is not after the last, and writes either the record count or a warning into the note.
 * options() reads the widgets back as they stand.
 */
#include "ui/war_page_dialog.h"

#include "history/history_store.h"
#include "ui/record_spin_box.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace senki {

WarPageDialog::WarPageDialog(QWidget* owner, const HistoryStore& history, const WarPageOptions& previous)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("warPageDialog"));
    setWindowTitle(QStringLiteral("HTMLで書き出す"));

    first_ = new RecordSpinBox(this);
    last_ = new RecordSpinBox(this);
    for (RecordSpinBox* record : {first_, last_})
        record->setRange(0, history.lastIndex());
    // Choices made for a longer war fall back to the whole of this one.
    const std::int32_t last = previous.lastRecord.value_or(history.lastIndex());
    // A first record beyond this history falls back to 0 and a last one to the final record:
    // previous 120..300 in a war whose last index is 200 gives 120..200.
    first_->setValue(previous.firstRecord <= history.lastIndex() ? previous.firstRecord : 0);
    last_->setValue(last <= history.lastIndex() ? last : history.lastIndex());
    zoom_ = new QSpinBox(this);
    zoom_->setRange(1, kMaxWarPageZoom);
    zoom_->setSuffix(QStringLiteral(" 倍"));
    zoom_->setValue(previous.zoom);
    title_ = new QLineEdit(QString::fromStdString(previous.title), this);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("note"));
    note_->setWordWrap(true);
    note_->setTextFormat(Qt::PlainText);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("期間:"), recordRangeLayout(first_, last_));
    form->addRow(QStringLiteral("開いたときの拡大:"), zoom_);
    form->addRow(QStringLiteral("タイトル:"), title_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Kept so choicesChanged can disable it while the range is reversed.
    accept_ = buttons->button(QDialogButtonBox::Ok);
    accept_->setText(QStringLiteral("書き出す..."));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note_);
    layout->addWidget(buttons);

    // The casts give the initializer list one element type.
    for (QSpinBox* box : {static_cast<QSpinBox*>(first_), static_cast<QSpinBox*>(last_)})
        connect(box, &QSpinBox::valueChanged, this, &WarPageDialog::choicesChanged);
    choicesChanged();
}

WarPageOptions WarPageDialog::options() const
{
    WarPageOptions options;
    options.firstRecord = first_->value();
    options.lastRecord = last_->value();
    options.zoom = zoom_->value();
    options.title = title_->text().toStdString();
    return options;
}

void WarPageDialog::choicesChanged()
{
    // Only the order is checked; the zoom box and the title are never checked. The count is
    // inclusive: records 10 to 12 give 3.
    const bool ordered = first_->value() <= last_->value();
    accept_->setEnabled(ordered);
    note_->setText(
        ordered
            ? QStringLiteral("%1 記録を一つの HTML ファイルに書き出します。ブラウザでオフラインのまま再生できます。")
                  .arg(last_->value() - first_->value() + 1)
            : QStringLiteral("期間の始まりが終わりより後になっています。"));
}

}  // namespace senki
