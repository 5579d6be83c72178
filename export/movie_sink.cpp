/*
 * Reads a file's size for a summary, and runs the loop that composes each planned picture and
 * hands it to a sink, stopping at the first failed add or at a cancel.
 */
#include "export/movie_sink.h"

#include "export/frame_composer.h"

#include <system_error>

namespace senki {

std::int64_t fileBytes(const std::filesystem::path& path)
{
    std::error_code error;
    const auto bytes = std::filesystem::file_size(path, error);
    // A missing or unreadable file counts as 0 bytes rather than an error.
    return error ? 0 : std::int64_t(bytes);
}

Result<> sendPictures(const FramePlan& plan, const FrameComposer& composer, PictureSink& sink,
                      const ProgressReport& progress)
{
    for (const PlannedPicture& shown : plan.pictures) {
        if (Result<> added = sink.add(composer.compose(shown.record), shown); !added)
            return added;
        // Progress is told as the frame just past this picture's last, which is the count of
        // frames done once it is in.
        if (!progress.at(shown.firstFrame + shown.frames))
            return cancelledError();
    }
    return {};
}

}  // namespace senki
