#pragma once
// Compresses uncompressed bitmap frames one by one, as a movie writer hands
// them over: one compressed sample back for every frame, in order.

#include "base/error.h"
#include "codec/compression_options.h"
#include "codec/ffmpeg_handles.h"
#include "codec/video_encoder.h"
#include "container/bitmap_info.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace senki {

struct CompressedFrame {
    std::span<const std::uint8_t> data;  // valid until the next frame
    bool keyFrame = false;
};

class FrameCompressor {
public:
    // Opens the codec of `options` for frames described by `input` (16 or 24
    // bits, bottom-up) at `frameRate` frames a second.
    static Result<std::unique_ptr<FrameCompressor>> start(const CompressionOptions& options, const BitmapInfo& input,
                                                          int frameRate);

    // Compresses the next frame, given as rows in the format of `input`.
    Result<CompressedFrame> compress(const std::uint8_t* bitmap);

    // The stream format of the compressed frames: a bitmap information
    // header with the codec's handler code as its compression and the
    // codec's size and bit count, followed by any codec data the decoder needs.
    std::vector<std::uint8_t> streamFormat() const;

private:
    FrameCompressor() = default;

    std::uint32_t handler_ = 0;
    BitmapInfo input_;
    VideoEncoder encoder_;
    ffmpeg::FramePtr frame_;  // a view of the bitmap handed over
    ffmpeg::PacketPtr packet_;
    std::int64_t nextIndex_ = 0;
};

}  // namespace senki
