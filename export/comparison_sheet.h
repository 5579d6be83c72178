#pragma once
// The comparison of two moments as one picture to share: a caption with
// both dates and how many provinces changed hands, the comparison's map, and
// beside it the table of owners (each in its colour, with its provinces at
// both records, what it gained and what it lost) over a key to the muted
// provinces.

#include <QImage>

namespace senki {

class OwnerLook;
struct RecordComparison;
class TerritoryPainter;

// The sheet of `comparison` painted by `painter`, the owners named and
// coloured as `look` shows them, its map `scale` times the map's size with
// every pixel a sharp square. Needs a QGuiApplication (fonts).
QImage comparisonSheet(const RecordComparison& comparison, const TerritoryPainter& painter, const OwnerLook& look,
                       int scale = 1);

}  // namespace senki
