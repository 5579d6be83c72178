#pragma once
// The view "勢力": how many provinces each owner holds over the whole war,
// one line per owner in its colour, with the record shown marked: whole
// numbers of provinces up the side, the years along the bottom, and the
// owners' names beside it once the player has named any.

#include <QChartView>

class QCategoryAxis;
class QLineSeries;
class QValueAxis;

namespace senki {

class OwnerLook;
class WarSummary;

class HoldingsChart : public QChartView {
    Q_OBJECT
public:
    // Names and colours the owners as `look` shows them, which outlives it.
    explicit HoldingsChart(const OwnerLook& look, QWidget* parent = nullptr);

    // The lines of every owner of `summary`.
    void showWar(const WarSummary& summary);
    // Moves the mark to `record`.
    void markRecord(int record);

    int lineCount() const;

private:
    const OwnerLook& look_;
    QCategoryAxis* axisX_ = nullptr;
    QValueAxis* axisY_ = nullptr;
    QLineSeries* mark_ = nullptr;
};

}  // namespace senki
