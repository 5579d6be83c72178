#pragma once
// The one loop that takes what an FFmpeg encoder has made, as FFmpeg's
// examples receive packets after each frame sent and after the flush.

#include "base/error.h"

#include <functional>

struct AVCodecContext;
struct AVPacket;

namespace senki {

// Hands each packet that `encoder` has ready (every one that it still holds
// once it was flushed) to `take`, in `packet`, which is empty again for the
// next. The first failure ends it.
Result<> takePackets(AVCodecContext* encoder, AVPacket* packet, const std::function<Result<>(AVPacket*)>& take);

}  // namespace senki
