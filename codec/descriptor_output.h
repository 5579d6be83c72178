#pragma once
// An FFmpeg output that writes into a file descriptor we opened ourselves,
// so that every muxer writes into the safely created file and never opens
// one by name.

#include "base/error.h"
#include "codec/ffmpeg_handles.h"

namespace senki {

// Writes and seeks through `fd`, which must stay open as long as the context.
Result<ffmpeg::IoPtr> outputOnDescriptor(int fd);

}  // namespace senki
