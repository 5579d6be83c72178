#include "export/frame_plan.h"

#include "export/movie_request.h"

#include <algorithm>

namespace senki {

FramePlan planFrames(const MovieRequest& request)
{
    FramePlan plan;
    plan.frameRate = request.frameRate;
    plan.pictures.reserve(std::size_t(std::max(0, request.last - request.first + 1)));
    for (std::int32_t record = request.first; record <= request.last; ++record) {
        const std::int64_t frames = request.framesPerRecord + (record == request.last ? holdFrames(request) : 0);
        plan.pictures.push_back({record, plan.frames, frames});
        plan.frames += frames;
    }
    return plan;
}

}  // namespace senki
