/*
 * Picks round steps for chart axis labels and places year labels at each year's first half-month
 * record.
 */
#include "ui/axis_steps.h"

#include "history/calendar.h"

#include <algorithm>
#include <cmath>

namespace senki {

namespace {
constexpr int kRecordsAYear = 24;
constexpr int kYearsNamed = 10;
}  // namespace

double roundLabelStep(double span, int labels)
{
    // Rounds span/labels up to 1, 2 or 5 times a power of ten, at least 1: 2.5 becomes 5 and 12
    // becomes 20.
    const double raw = std::max(span / labels, 1.0);
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (raw <= factor * magnitude)
            return factor * magnitude;
    return 10.0 * magnitude;
}

QList<std::pair<QString, int>> yearLabels(int records)
{
    // At 24 records a year, 600 records are 25 years, which gives step 5, so only years divisible
    // by 5 get labels.
    const int step = int(roundLabelStep(double(records) / kRecordsAYear, kYearsNamed));
    QList<std::pair<QString, int>> labels;
    for (int year = kFirstYear + 1;; ++year) {
        const auto record = recordOfHalfMonth(year, 1, 0);
        if (record >= records)
            break;
        if (year % step == 0)
            labels.append({QString::number(year), int(record)});
    }
    return labels;
}

}  // namespace senki
