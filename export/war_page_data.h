#pragma once
// The data block of the war page: everything that its script replays, as one
// JSON object.

#include "base/error.h"

#include <QByteArray>
#include <QImage>

#include <cstdint>

namespace senki {

class HistoryStore;

// Records first..last of `history` (both held) as the page stores them: the
// first record's 110 owner codes, then for each later record the number of
// provinces whose owner changed and a (province, new owner) byte pair for
// each.
QByteArray encodeOwnerChanges(const HistoryStore& history, std::int32_t first, std::int32_t last);

// The JSON object of the page's data, for records first..last (both held):
//   first, last, zoom   the records shown and the zoom the page opens at
//   pieces              [province, x, y] for each fill, in painting order
//   palette, border     the owners' colours and the border colour, 0xRRGGBB
//   owners              encodeOwnerChanges, in base64
//   heldSince           for each province, the record from which its owner at
//                       `first` has held it, looking back over the whole history
//   chart               the three chart values of every record of the range
QByteArray warPageData(const HistoryStore& history, std::int32_t first, std::int32_t last, int zoom);

// `baseMap` as a PNG data URI that decodes to exactly its pixels.
Result<QByteArray> baseMapUri(const QImage& baseMap);

}  // namespace senki
