#pragma once
// A caption of a movie: an event of the chronicle told in one line of the
// picture. Where the sentence is too long, the player's names give way
// first, so that the caption still says who did what to whom.

#include "chronicle/war_events.h"
#include "map/owner_look.h"

#include <QString>

#include <functional>

namespace senki {

// `event` told as the chronicle tells it when `fits` takes that line; else
// with each name the player gave longer than some number of characters cut
// to that many and "…", that number the largest whose line `fits` takes (one
// at the least: the caller then cuts the line's end).
QString fittedEventText(const WarEvent& event, const OwnerLook& look, const std::function<bool(const QString&)>& fits);

}  // namespace senki
