/*
 * Refuses to write over a file that the command reads: every path the export would replace is
 * compared with each input that has a path, first by file identity and then by bytes, and the
 * first match fails with a message naming both.
 */
#include "export/input_guard.h"

#include "base/file_kind.h"
#include "export/movie_request.h"
#include "export/png_frame_names.h"

#include <vector>

namespace senki {

namespace {

// The input by another name, or seen through another mount (its bytes).
bool isInput(const std::filesystem::path& output, const std::filesystem::path& input)
{
    return sameFile(output, input) || sameContent(output, input);
}

}  // namespace

Result<> checkNotAnInput(const std::filesystem::path& output, std::initializer_list<ReadFile> inputs)
{
    std::vector<std::filesystem::path> outputs;
    // For a frame pattern, only frames already on disk can be replaced, so a pattern with none on
    // disk yields no paths and passes.
    if (movieFormatOf(output) == MovieFormat::PngFrames)
        for (const ExistingFrame& frame : existingFrames(output))
            outputs.push_back(frame.path);
    else
        outputs.push_back(output);
    for (const std::filesystem::path& written : outputs)
        for (const ReadFile& input : inputs)
            if (!input.path.empty() && isInput(written, input.path))
                return fail("\"" + written.native() + "\" is " + input.what + " \"" + input.path.native() +
                            "\" that is being read: the export would replace it; choose another name");
    return {};
}

}  // namespace senki
