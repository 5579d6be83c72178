#pragma once
// Beside the map while two records are compared: a heading with both dates
// and how many provinces changed hands, a table of the owners (colour, owner,
// provinces at the earlier and at the later record, gained, lost) in the
// comparison's order, and the button that saves the comparison's picture.

#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

namespace senki {

class OwnerLook;
struct RecordComparison;

class ComparisonPanel : public QWidget {
    Q_OBJECT
public:
    // Names and colours the owners as `look` shows them, which outlives it.
    explicit ComparisonPanel(const OwnerLook& look, QWidget* parent = nullptr);

    void showComparison(const RecordComparison& comparison);

signals:
    // "画像を保存..." was pressed.
    void saveRequested();

private:
    const OwnerLook& look_;
    QLabel* heading_;
    QTableWidget* table_;
    QPushButton* save_;
};

}  // namespace senki
