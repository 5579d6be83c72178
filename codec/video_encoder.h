#pragma once
// The one encoder set-up of the program: a codec of the catalogue opened with
// the user's options (quality, key frames, data rate). It takes decoded
// frames of any pixel format, converts them to the format the codec is given
// (RGB or 4:4:4 for lossless codecs, so every pixel of a 16-bit frame
// survives; 4:2:0 otherwise, as players expect it) and hands back compressed
// packets.
//
// Some codecs take only whole blocks: H.264 in 4:2:0 even dimensions, Video
// 1 and Cinepak multiples of 4. The frame is then padded at the right and
// bottom by repeating its last column and row (the map's 375 rows become
// 376), so the padding takes the colour of the map's border rather than a
// band of black.

#include "base/error.h"
#include "codec/codec_catalog.h"
#include "codec/compression_options.h"
#include "codec/facts.h"
#include "codec/ffmpeg_handles.h"

#include <QSize>

#include <cstdint>

namespace senki {

// The size of the frames that `codec` codes for pictures of size `pictures`:
// padded to its blocks as above, or the same. The pictures as they are for
// full frames or a codec this machine cannot encode with.
QSize codedFrameSize(const CodecEntry& codec, QSize pictures);

struct EncoderSetup {
    int width = 0;  // of the frames given; the codec's may be padded
    int height = 0;
    int rateNum = 30;  // frames a second, as rateNum / rateDen
    int rateDen = 1;
    // The codec's headers go into the stream parameters instead of the first
    // packets, as containers with a global header need them.
    bool globalHeader = false;
};

class VideoEncoder {
public:
    // Opens the encoder of `codec`, which must have one (not full frames).
    Result<> open(const CodecEntry& codec, const CompressionOptions& options, const EncoderSetup& setup);
    AVCodecContext* context() const { return context_.get(); }

    // Converts `frame` and gives it to the encoder as frame number `index`;
    // nullptr starts the flush.
    Result<> send(const AVFrame* frame, std::int64_t index);
    // Gives the frame last sent to the encoder again, as frame number `index`.
    // The packets it makes are taken with takePackets (encoder_packets.h).
    Result<> sendAgain(std::int64_t index);

private:
    // One pixel conversion, made for the source format it first meets.
    struct ConversionStep {
        ffmpeg::ScalerPtr scaler;
        int sourceFormat = -1;
        ffmpeg::FramePtr view;  // the target seen without its padding
    };

    Result<> convert(const AVFrame* frame);
    Result<> scale(ConversionStep& step, const AVFrame* in, AVFrame* out);

    ffmpeg::CodecContextPtr context_;
    ffmpeg::FramePtr converted_;
    ffmpeg::FramePtr staging_;  // packed 8-bit RGB on the way to planar RGB
    ConversionStep toStaging_;
    ConversionStep toEncoder_;
    int width_ = 0;  // of the frames given; the encoder's may be padded
    int height_ = 0;
};

}  // namespace senki
