#pragma once
// A spin box over the records that shows each as its half month
// (1940/03/上旬) and takes a half month or a record number typed in.

#include <QSpinBox>

class QHBoxLayout;

namespace senki {

class RecordSpinBox : public QSpinBox {
public:
    explicit RecordSpinBox(QWidget* parent = nullptr);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& position) const override;
};

// The first and the last record of a range side by side, "から" and "まで"
// after each, as the export dialogs show them.
QHBoxLayout* recordRangeLayout(RecordSpinBox* first, RecordSpinBox* last);

}  // namespace senki
