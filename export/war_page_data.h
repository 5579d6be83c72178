#pragma once
// The data block of the war page: everything that its script replays, as one
// JSON object.

#include <QByteArray>

#include <cstdint>

namespace senki {

class HistoryStore;
struct OwnerNames;

// Records first..last of `history` (both held) as the page stores them: the
// first record's 110 owner codes, then for each later record the number of
// provinces whose owner changed and a (province, new owner) byte pair for
// each.
QByteArray encodeOwnerChanges(const HistoryStore& history, std::int32_t first, std::int32_t last);

// The JSON object of the page's data, for records first..last (both held),
// byte for byte as the page's own export writes it (web/src/war_page_data.mjs),
// every '<' written \u003c so that no text ends the <script> that holds it:
//   first, last, zoom   the records shown and the zoom the page opens at
//   owners              encodeOwnerChanges, in base64
//   heldSince           for each province, the record from which its owner at
//                       `first` has held it, looking back over the whole history
//   chart               the three chart values of every record of the range
//   names               when the player named anything: {"owners": {"21":
//                       {"name": "…", "colour": "#3a6ea5"}, …}, "values": […]},
//                       owners by code, name before colour, each only when given
QByteArray warPageData(const HistoryStore& history, std::int32_t first, std::int32_t last, int zoom,
                       const OwnerNames& names);

}  // namespace senki
