#pragma once
// The picture of one record in a movie: its map as the viewer paints it,
// the date in the corner and the title beside it, and what a movie to share
// may add (the front lines, the events under way in words, the legend
// beside the map), all scaled by a whole factor with every pixel a sharp
// square. Each record is painted once, whatever number of frames it fills.

#include "chronicle/war_events.h"
#include "export/facts.h"
#include "map/owner_look.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace senki {

class HistoryStore;
struct MovieRequest;
class TerritoryPainter;

// How the date and title are written: plain white in the viewer's own AVI
// movie, outlined in the movies to share, so that they stay readable on any
// owner's colour.
enum class DateLetters { Plain, Outlined };

// What a frame shows besides the map and its date.
struct FrameContent {
    QString title;
    DateLetters letters = DateLetters::Outlined;
    bool frontLines = false;
    std::optional<OwnerLook> legend;  // the legend beside the map, named and coloured so
    std::vector<WarEvent> captions;   // the events whose words the frames carry
    OwnerLook captionLook;            // how the captions name the owners
};

// What `request` asks the frames of a movie to share to show, the events
// found in `history` when it asks for captions.
FrameContent frameContent(const MovieRequest& request, const HistoryStore& history);

// The size of a record's picture before scaling: the map, and the legend's
// column beside it when there is one.
QSize pictureSize(bool withLegend);

class FrameComposer {
public:
    FrameComposer(const HistoryStore& history, const TerritoryPainter& painter, int scale, FrameContent content);

    // The picture of `record`, pictureSize() times the scale.
    QImage compose(std::int32_t record) const;

private:
    // The events under way at `record`, the latest last.
    std::vector<const WarEvent*> captionsAt(std::int32_t record) const;

    const HistoryStore& history_;
    const TerritoryPainter& painter_;
    int scale_;
    FrameContent content_;
};

}  // namespace senki
