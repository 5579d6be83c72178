#pragma once
// The picture of one record in a movie: its map as the viewer paints it,
// the date in the corner and the title beside it, all scaled by a whole
// factor with every pixel a sharp square. Each record is painted once,
// whatever number of frames it fills.

#include <QImage>
#include <QString>

#include <cstdint>

namespace senki {

class HistoryStore;
class TerritoryPainter;

// How the date and title are written: plain white in the viewer's own AVI
// movie, outlined in the movies to share, so that they stay readable on any
// owner's colour.
enum class DateLetters { Plain, Outlined };

class FrameComposer {
public:
    FrameComposer(const HistoryStore& history, const TerritoryPainter& painter, int scale, QString title,
                  DateLetters letters = DateLetters::Outlined);

    // The picture of `record`, (map width × scale) by (map height × scale).
    QImage compose(std::int32_t record) const;

private:
    const HistoryStore& history_;
    const TerritoryPainter& painter_;
    int scale_;
    QString title_;
    DateLetters letters_;
};

}  // namespace senki
