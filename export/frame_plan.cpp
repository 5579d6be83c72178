#include "export/frame_plan.h"

#include "export/facts.h"

#include <algorithm>
#include <cmath>

namespace senki {

namespace {

// A record where something happens, or a run of quiet records, and the
// frames it is given.
struct Unit {
    std::int32_t first;  // index in the range
    std::int32_t count;  // records
    bool quiet;
    std::int64_t weight;  // its frames without a length, its share with one
    std::int64_t frames = 0;
};

std::int64_t framesOfSeconds(double seconds, int frameRate)
{
    return std::llround(seconds * frameRate);
}

std::vector<Unit> evenUnits(std::int32_t records, int framesPerRecord)
{
    std::vector<Unit> units;
    units.reserve(std::size_t(records));
    for (std::int32_t i = 0; i < records; ++i)
        units.push_back({i, 1, false, framesPerRecord});
    return units;
}

std::vector<Unit> actionUnits(const PaceRequest& request, std::int32_t records)
{
    const std::int64_t pause = framesOfSeconds(kEventPauseSeconds, request.frameRate);
    std::vector<Unit> units;
    for (std::int32_t i = 0; i < records;) {
        // The range's last record ends the movie with its date, so it is never passed over.
        const Moment given = std::size_t(i) < request.moments.size() ? request.moments[std::size_t(i)] : Moment::Change;
        const Moment moment = i == 0 ? Moment::EventBegins : i == records - 1 ? std::max(given, Moment::Change) : given;
        if (moment != Moment::Quiet) {
            units.push_back({i, 1, false, request.framesPerRecord + (moment == Moment::EventBegins ? pause : 0)});
            ++i;
            continue;
        }
        std::int32_t end = i;
        while (end < records - 1 && request.moments[std::size_t(end)] == Moment::Quiet)
            ++end;
        const double seconds = std::min((end - i) * kQuietRecordSeconds, kQuietRunSeconds);
        units.push_back(
            {i, end - i, true, std::max<std::int64_t>(request.minFrames, framesOfSeconds(seconds, request.frameRate))});
        i = end;
    }
    return units;
}

// `total` frames over the units, each at least `least`, the rest by weight;
// cumulative rounding, so that nothing drifts.
void share(std::vector<Unit*>& units, std::int64_t total, std::int64_t least)
{
    std::int64_t weights = 0;
    for (const Unit* unit : units)
        weights += unit->weight;
    const std::int64_t spare = std::max<std::int64_t>(0, total - least * std::int64_t(units.size()));
    std::int64_t before = 0, given = 0;
    for (Unit* unit : units) {
        before += unit->weight;
        const std::int64_t upTo = weights > 0 ? spare * before / weights : 0;
        unit->frames = least + upTo - given;
        given = upTo;
    }
}

// Fits the units into `total` frames: the quiet runs at most a tenth of it,
// the rest to the records where something happens by their weights; false
// when those cannot have `least` frames each.
bool fitUnits(std::vector<Unit>& units, std::int64_t total, std::int64_t least)
{
    std::vector<Unit*> quiet, busy;
    std::int64_t quietWanted = 0;
    for (Unit& unit : units) {
        (unit.quiet ? quiet : busy).push_back(&unit);
        quietWanted += unit.quiet ? unit.weight : 0;
    }
    if (std::int64_t(busy.size()) * least > total)
        return false;
    std::int64_t quietTotal = std::min(quietWanted, total / 10);
    if (quietTotal < std::int64_t(quiet.size()) * least || std::int64_t(busy.size()) * least > total - quietTotal) {
        // No room for the quiet runs: they go, their dates seen on the records around them.
        std::erase_if(units, [](const Unit& unit) { return unit.quiet; });
        quiet.clear();
        quietTotal = 0;
        busy.clear();
        for (Unit& unit : units)
            busy.push_back(&unit);
    }
    if (!quiet.empty())
        share(quiet, quietTotal, least);
    share(busy, total - quietTotal, least);
    return true;
}

// `count` records of the range, evenly spread from the first to the last, `total` frames in all.
std::vector<Unit> spreadRecords(std::int32_t records, std::int64_t total, std::int64_t least)
{
    const std::int64_t count = std::clamp<std::int64_t>(total / least, 1, records);
    std::vector<Unit> units;
    for (std::int64_t j = 0; j < count; ++j) {
        const auto index = count == 1 ? records - 1 : std::int32_t(j * (records - 1) / (count - 1));
        units.push_back({index, 1, false, 1});
    }
    std::vector<Unit*> all;
    for (Unit& unit : units)
        all.push_back(&unit);
    share(all, total, least);
    return units;
}

}  // namespace

const PlannedPicture* FramePlan::pictureFrom(std::int32_t record) const
{
    const auto found =
        std::lower_bound(pictures.begin(), pictures.end(), record,
                         [](const PlannedPicture& picture, std::int32_t r) { return picture.record < r; });
    return found == pictures.end() ? nullptr : &*found;
}

FramePlan planFrames(const PaceRequest& request)
{
    FramePlan plan;
    plan.frameRate = request.frameRate;
    const std::int32_t records = std::max(0, request.last - request.first + 1);
    if (records == 0)
        return plan;
    const std::int64_t least = std::max(1, request.minFrames);
    std::vector<Unit> units =
        request.pace == MoviePace::Action ? actionUnits(request, records) : evenUnits(records, request.framesPerRecord);
    if (request.lengthFrames > 0) {
        const std::int64_t total = std::max(least, request.lengthFrames - request.holdFrames);
        if (!fitUnits(units, total, least))
            units = spreadRecords(records, total, least);
    } else {
        for (Unit& unit : units)
            unit.frames = unit.weight;
    }

    plan.pictures.reserve(units.size());
    for (const Unit& unit : units) {
        // A quiet run shows as many of its records as its frames allow, evenly spread.
        const std::int64_t shown = std::clamp<std::int64_t>(unit.frames / least, 1, unit.count);
        std::int64_t given = 0;
        for (std::int64_t j = 0; j < shown; ++j) {
            const std::int64_t upTo = unit.frames * (j + 1) / shown;
            plan.pictures.push_back(
                {request.first + unit.first + std::int32_t(j * unit.count / shown), plan.frames, upTo - given});
            plan.frames += upTo - given;
            given = upTo;
        }
    }
    plan.pictures.back().frames += request.holdFrames;
    plan.frames += request.holdFrames;
    return plan;
}

}  // namespace senki
