#pragma once
// How a movie's video stream is to be compressed: the codec and the settings
// that the user may give it.

#include "container/fourcc.h"

#include <cstdint>

namespace senki {

// The data rate is given in kbit/s, in the window as on the command line, up to this.
inline constexpr int kMaxKilobitsPerSecond = 1'000'000;

struct CompressionOptions {
    std::uint32_t codec = kFullFramesHandler;  // the codec's handler code; "DIB " for full frames
    std::int32_t quality = -1;                 // 0..10000, higher is better; -1 for the codec's default
    std::int32_t keyFrameEvery = 0;            // a key frame every so many frames; 0 for the codec's default
    std::int64_t bitsPerSecond = 0;            // the data rate; 0 for none
};

}  // namespace senki
