#pragma once
// "HTMLで書き出す...": the choices of the war page — its records, the zoom it
// opens at and its title.

#include "export/war_page.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace senki {

class HistoryStore;
class RecordSpinBox;

class WarPageDialog : public QDialog {
public:
    // Opens on the choices of `previous`, within the records of `history`.
    WarPageDialog(QWidget* owner, const HistoryStore& history, const WarPageOptions& previous);

    // The page chosen; its last record is always set.
    WarPageOptions options() const;

private:
    void choicesChanged();

    RecordSpinBox* first_;
    RecordSpinBox* last_;
    QSpinBox* zoom_;
    QLineEdit* title_;
    QLabel* note_;
    QPushButton* accept_;
};

}  // namespace senki
