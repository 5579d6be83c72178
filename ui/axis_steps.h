#pragma once
// Where the charts put their labels: round steps, and the years of the war.

#include <QList>
#include <QString>

#include <utility>

namespace senki {

// A round distance between axis labels (1, 2 or 5 times a power of ten, at
// least 1) that gives about `labels` labels over `span`.
double roundLabelStep(double span, int labels = 5);

// The years to name along a time axis of `records` records, each with the
// record of its January: every year, or every second, fifth, tenth... so
// that about ten are named.
QList<std::pair<QString, int>> yearLabels(int records);

}  // namespace senki
