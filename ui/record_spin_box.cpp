#include "ui/record_spin_box.h"

#include "history/calendar.h"
#include "history/record_text.h"

namespace senki {

RecordSpinBox::RecordSpinBox(QWidget* parent) : QSpinBox(parent)
{
    setRange(0, 0);
}

QString RecordSpinBox::textFromValue(int value) const
{
    return QString::fromStdString(recordDateText(std::max(value, 0)));
}

int RecordSpinBox::valueFromText(const QString& text) const
{
    const Result<std::int32_t> record = parseRecord(text.trimmed().toStdString(), maximum());
    return record ? std::max(*record, minimum()) : value();
}

QValidator::State RecordSpinBox::validate(QString& text, int&) const
{
    const Result<std::int32_t> record = parseRecord(text.trimmed().toStdString(), maximum());
    if (record && *record >= minimum())
        return QValidator::Acceptable;
    return QValidator::Intermediate;  // a half month being typed
}

}  // namespace senki
