#pragma once
// An FFmpeg output that writes into a file descriptor we opened ourselves,
// so that every muxer writes into the safely created file and never opens
// one by name.

#include "base/atomic_file.h"
#include "base/error.h"
#include "codec/ffmpeg_handles.h"

#include <filesystem>

namespace senki {

// A muxer and the I/O context it writes through.
struct FileOutput {
    ffmpeg::IoPtr io;
    ffmpeg::OutputPtr muxer;  // after io, so that it goes first
};

// Sets up the muxer `format` writing into `file`, which must stay open as
// long as the output. Failures name the file's target; `what` says what
// could not be set up.
Result<FileOutput> openFileOutput(const AtomicFile& file, const char* format, const char* what);

// Writes the trailer and everything still held back into the file.
Result<> finishFileOutput(FileOutput& output, const std::filesystem::path& target);

}  // namespace senki
