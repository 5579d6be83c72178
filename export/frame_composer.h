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

class FrameComposer {
public:
    FrameComposer(const HistoryStore& history, const TerritoryPainter& painter, int scale, QString title);

    // The picture of `record`, (map width × scale) by (map height × scale).
    QImage compose(std::int32_t record) const;

private:
    const HistoryStore& history_;
    const TerritoryPainter& painter_;
    int scale_;
    QString title_;
};

}  // namespace senki
