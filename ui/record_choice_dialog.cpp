/*
 * A RecordSpinBox and a slider select the same record index. Each one's valueChanged is connected
 * to the other's setValue, and record reads the spin box once exec has returned.
 */
#include "ui/record_choice_dialog.h"

#include "history/history_store.h"
#include "ui/record_spin_box.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>

namespace senki {

namespace {
constexpr int kSliderWidth = 360;
constexpr int kRecordsAYear = 24;  // the slider's page step
}  // namespace

RecordChoiceDialog::RecordChoiceDialog(QWidget* owner, const HistoryStore& history, const QString& title,
                                       const QString& label, std::int32_t initial)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("recordChoiceDialog"));
    setWindowTitle(title);
    // A negative lastIndex is raised to 0, so the clamp below always has low ≤ high; for example,
    // −1 gives a range of 0 to 0.
    const std::int32_t last = std::max(history.lastIndex(), 0);

    date_ = new RecordSpinBox(this);
    date_->setObjectName(QStringLiteral("recordChoiceDate"));
    slider_ = new QSlider(Qt::Horizontal, this);
    slider_->setObjectName(QStringLiteral("recordChoiceSlider"));
    slider_->setMinimumWidth(kSliderWidth);
    slider_->setPageStep(kRecordsAYear);
    slider_->setRange(0, last);
    // The range is set before the value; otherwise setValue would be clamped to the 0 to 0 range
    // that the RecordSpinBox constructor sets.
    date_->setRange(0, last);
    date_->setValue(std::clamp(initial, 0, last));
    slider_->setValue(date_->value());
    // The two-way connection ends after one round, because setValue emits valueChanged only when
    // the value changes. It is made after the initial values, so they do not echo back.
    connect(date_, &QSpinBox::valueChanged, slider_, &QSlider::setValue);
    connect(slider_, &QSlider::valueChanged, date_, &QSpinBox::setValue);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(label, this);
    caption->setTextFormat(Qt::PlainText);
    caption->setBuddy(date_);
    layout->addWidget(caption);
    layout->addWidget(date_);
    layout->addWidget(slider_);
    layout->addWidget(buttons);
    // Selecting all lets a typed half month or record number replace the shown text at once.
    date_->setFocus();
    date_->selectAll();
}

std::int32_t RecordChoiceDialog::record() const
{
    return date_->value();
}

}  // namespace senki
