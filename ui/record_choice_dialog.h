#pragma once
// The choice of one record of the history: its half month typed or stepped
// in a spin box, or found on a slider over the whole war, the two kept in
// step.

#include <QDialog>

#include <cstdint>

class QSlider;

namespace senki {

class HistoryStore;
class RecordSpinBox;

class RecordChoiceDialog : public QDialog {
public:
    // Opens on record `initial` (kept within the history) with `label`
    // saying what the record is for.
    RecordChoiceDialog(QWidget* owner, const HistoryStore& history, const QString& title, const QString& label,
                       std::int32_t initial);

    std::int32_t record() const;

private:
    RecordSpinBox* date_;
    QSlider* slider_;
};

}  // namespace senki
