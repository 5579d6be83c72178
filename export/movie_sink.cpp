#include "export/movie_sink.h"

#include "export/frame_composer.h"

namespace senki {

Result<> sendPictures(const FramePlan& plan, const FrameComposer& composer, PictureSink& sink,
                      const ProgressReport& progress)
{
    for (const PlannedPicture& shown : plan.pictures) {
        if (Result<> added = sink.add(composer.compose(shown.record), shown); !added)
            return added;
        if (!progress.at(shown.firstFrame + shown.frames))
            return cancelledError();
    }
    return {};
}

}  // namespace senki
