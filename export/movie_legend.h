#pragma once
// The legend that a movie to share may carry beside the map: the owners on
// the map at the record shown, largest first, each a square of its colour
// and its name with its provinces, in the date's outlined letters on a dark
// column as high as the map.

#include "export/facts.h"
#include "history/history_record.h"
#include "map/owner_look.h"
#include "map/war_summary.h"

#include <QImage>

#include <array>
#include <vector>

namespace senki {

// The owners of the painted provinces of `ownerCodes`, largest first (the
// lower code first on a tie), as the window's legend lists them.
std::vector<OwnerHolding> ownersOnTheMap(const std::array<std::uint8_t, kProvinceCount>& ownerCodes);

// The column of `owners` as `look` names and colours them, kMovieLegendWidth
// by `height`; the owners that do not fit are counted on its last line.
QImage movieLegend(const std::vector<OwnerHolding>& owners, const OwnerLook& look, int height);

}  // namespace senki
