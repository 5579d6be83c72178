/*
 * Refuses an export whose output is the save being read. The output is compared with the save by
 * file identity and by content; for a PNG frame pattern, each frame file that already exists is
 * compared instead.
 */
#include "export/save_guard.h"

#include "base/file_kind.h"
#include "export/movie_request.h"
#include "export/png_frame_names.h"

namespace senki {

namespace {

Unexpected isTheSave(const std::filesystem::path& output, const std::filesystem::path& save)
{
    return fail("\"" + output.native() + "\" is the save \"" + save.native() +
                "\" that is being read: the export would replace it; choose another name");
}

// The save by another name, or seen through another mount (its bytes).
bool isSave(const std::filesystem::path& output, const std::filesystem::path& save)
{
    // Identity is tried first. The content check catches a file reached through another mount,
    // which identity alone does not match.
    return sameFile(output, save) || sameContent(output, save);
}

}  // namespace

Result<> checkNotTheSave(const std::filesystem::path& output, const std::filesystem::path& save)
{
    // A frame pattern names no single file, so only frames already on disk are compared. With none
    // on disk, nothing is refused.
    if (movieFormatOf(output) == MovieFormat::PngFrames) {
        for (const ExistingFrame& frame : existingFrames(output))
            if (isSave(frame.path, save))
                return isTheSave(frame.path, save);
        return {};
    }
    if (isSave(output, save))
        return isTheSave(output, save);
    return {};
}

}  // namespace senki
