/*
 * Encodes each picture once as a plain PNG and writes those bytes into one AtomicFile for each
 * frame it is shown. Each file is closed but left waiting for its name. finish then finds the
 * earlier export's frames that follow the new ones, asks progress, commits every new file and
 * unlinks those earlier frames. add must come before finish, and bytes counts every new frame
 * file.
 */
#include "export/png_frames_sink.h"

#include "base/stop_signals.h"
#include "export/movie_request.h"
#include "export/plain_png.h"
#include "export/png_frame_names.h"

#include <cerrno>
#include <map>
#include <system_error>
#include <utility>

#include <unistd.h>

namespace senki {

namespace {

// The frames of an earlier export, numbered on from the new ones' `count`
// without a gap. A file of the pattern's form beyond a gap is not an earlier
// frame of ours and stays.
std::vector<std::filesystem::path> earlierFramesAfter(const std::filesystem::path& pattern, std::int64_t count)
{
    // A map keeps the indexes sorted, so the walk below can follow them one by one from count.
    std::map<std::int64_t, std::filesystem::path> following;
    for (ExistingFrame& frame : existingFrames(pattern)) {
        std::error_code error;
        const auto type = std::filesystem::symlink_status(frame.path, error).type();
        // Folders and other kinds of entry with a frame's name stay. symlink_status does not
        // follow a link, so a symbolic link counts, and unlink removes the link itself.
        const bool file = type == std::filesystem::file_type::regular || type == std::filesystem::file_type::symlink;
        if (frame.index >= count && file)
            following.emplace(frame.index, std::move(frame.path));
    }
    std::vector<std::filesystem::path> earlier;
    // Stops at the first gap: with count 5 and files 6, 7 and 9 (indexes 5, 6 and 8), indexes 5
    // and 6 are taken and 8 stays.
    for (auto frame = following.find(count);
         frame != following.end() && frame->first == count + std::int64_t(earlier.size()); ++frame)
        earlier.push_back(frame->second);
    return earlier;
}

}  // namespace

PngFramesSink::PngFramesSink(std::filesystem::path pattern, std::string title)
    : pattern_(std::move(pattern)),
      title_(std::move(title))
{
}

Result<> PngFramesSink::add(const QImage& picture, const PlannedPicture& shown)
{
    // Encoded once per picture; the same bytes fill every frame the picture lasts.
    const Result<QByteArray> png = encodePlainPng(picture, title_);
    if (!png)
        return fail("Cannot write file \"" + pattern_.native() + "\": " + png.error().message);
    for (std::int64_t i = 0; i < shown.frames; ++i) {
        // files_.size() is the running frame index, so numbering goes on across pictures in the
        // order they are added.
        Result<AtomicFile> file = AtomicFile::create(pngFramePath(pattern_, std::int64_t(files_.size())));
        if (!file)
            return fail(file.error());
        if (Result<> written = file->write(png->constData(), std::size_t(png->size())); !written)
            return written;
        if (Result<> closed = file->close(); !closed)
            return closed;
        files_.push_back(std::move(*file));
        bytes_ += png->size();
    }
    return {};
}

Result<MovieSummary> PngFramesSink::finish(const ProgressReport& progress)
{
    const std::int64_t frames = std::int64_t(files_.size());
    const std::vector<std::filesystem::path> earlier = earlierFramesAfter(pattern_, frames);
    const HeldStopSignals held;
    // A cancel here returns before any new frame takes its name or any earlier frame is removed.
    if (!progress.finished())
        return cancelledError();
    // A commit that fails midway leaves the frames before it committed and no earlier frame
    // removed.
    for (AtomicFile& file : files_)
        if (Result<> committed = file.commit(); !committed)
            return fail(committed.error());
    for (const std::filesystem::path& frame : earlier)
        if (::unlink(frame.c_str()) != 0)
            return fail(fileFailure("Cannot remove the earlier frame", frame, errno));
    return MovieSummary{.bytes = bytes_, .earlierFramesRemoved = std::int64_t(earlier.size())};
}

}  // namespace senki
