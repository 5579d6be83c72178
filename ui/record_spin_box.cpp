/*
 * Overrides QSpinBox's text conversion so each value shows as recordDateText's half month. Typed
 * text is read by parseRecord, bounded by the box's maximum, and then compared with its minimum.
 */
#include "ui/record_spin_box.h"

#include "history/calendar.h"
#include "history/record_text.h"

#include <QHBoxLayout>
#include <QLabel>

namespace senki {

RecordSpinBox::RecordSpinBox(QWidget* parent) : QSpinBox(parent)
{
    setRange(0, 0);
}

QString RecordSpinBox::textFromValue(int value) const
{
    // Negative values are formatted as record 0.
    return QString::fromStdString(recordDateText(std::max(value, 0)));
}

int RecordSpinBox::valueFromText(const QString& text) const
{
    const Result<std::int32_t> record = parseRecord(text.trimmed().toStdString(), maximum());
    // A parsed record below the minimum is raised to it; text that does not parse keeps the
    // current value.
    return record ? std::max(*record, minimum()) : value();
}

QValidator::State RecordSpinBox::validate(QString& text, int&) const
{
    const Result<std::int32_t> record = parseRecord(text.trimmed().toStdString(), maximum());
    if (record && *record >= minimum())
        return QValidator::Acceptable;
    // Unparsable text is never rejected as Invalid, so every keystroke stays in the box while the
    // user types.
    return QValidator::Intermediate;  // a half month being typed
}

QHBoxLayout* recordRangeLayout(RecordSpinBox* first, RecordSpinBox* last)
{
    auto* range = new QHBoxLayout;
    range->addWidget(first);
    range->addWidget(new QLabel(QStringLiteral("から"), first->parentWidget()));
    range->addWidget(last);
    range->addWidget(new QLabel(QStringLiteral("まで"), last->parentWidget()));
    return range;
}

}  // namespace senki
