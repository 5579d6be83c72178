/*
 * Turns each bottom-up 16- or 24-bit bitmap into one compressed sample. start checks the codec and
 * the bitmap format, then opens a VideoEncoder that is asked for one packet per frame. compress
 * points a reusable frame at the caller's rows and takes back exactly one packet. streamFormat
 * builds the bitmap header that describes those samples. The frame and packet are allocated once
 * in start and reused by every compress call, and nextIndex_ numbers the frames in the order they
 * are sent.
 */
#include "codec/frame_compressor.h"

#include "codec/codec_catalog.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace senki {

using ffmpeg::failure;

Result<std::unique_ptr<FrameCompressor>> FrameCompressor::start(const CompressionOptions& options,
                                                                const BitmapInfo& input, int frameRate)
{
    // A codec entry without an encoder cannot compress, so it fails the same way as an unknown
    // code.
    const CodecEntry* entry = findCodec(options.codec);
    if (!entry || !entry->encoder)
        return fail("no codec to compress with: " + fourCcText(options.codec));
    // Only the two bit depths that compress maps to a pixel format are accepted, and empty or
    // negative sizes are rejected before anything is allocated.
    if (input.width <= 0 || input.height <= 0 || (input.bitCount != 16 && input.bitCount != 24))
        return fail("frames of this format cannot be compressed");
    std::unique_ptr<FrameCompressor> compressor(new FrameCompressor);
    compressor->handler_ = options.codec;
    compressor->input_ = input;
    EncoderSetup setup{.width = input.width, .height = input.height, .rateNum = frameRate, .packetPerFrame = true};
    if (Result<> opened = compressor->encoder_.open(*entry, options, setup); !opened)
        return fail(opened.error());
    compressor->frame_.reset(av_frame_alloc());
    compressor->packet_.reset(av_packet_alloc());
    if (!compressor->frame_ || !compressor->packet_)
        return failure("cannot set up the compression", AVERROR(ENOMEM));
    return compressor;
}

Result<CompressedFrame> FrameCompressor::compress(const std::uint8_t* bitmap)
{
    // The rows are stored bottom-up: the frame starts at the last one and
    // steps backwards.
    const int rowBytes = int(bitmapRowBytes(input_.width, input_.bitCount));
    AVFrame& frame = *frame_;
    frame.format = input_.bitCount == 16 ? AV_PIX_FMT_RGB555LE : AV_PIX_FMT_BGR24;
    frame.width = input_.width;
    frame.height = input_.height;
    // data[0] starts at the last stored row, which is the picture's top, and the negative linesize
    // walks back through memory, so the encoder reads the rows top-down without a copy.
    frame.data[0] = const_cast<std::uint8_t*>(bitmap) + std::size_t(rowBytes) * std::size_t(input_.height - 1);
    frame.linesize[0] = -rowBytes;
    if (Result<> sent = encoder_.send(&frame, nextIndex_++); !sent)
        return fail(sent.error());
    // This releases the previous call's packet, which is why a CompressedFrame's data lasts only
    // until the next frame.
    av_packet_unref(packet_.get());
    const Result<bool> received = encoder_.receivePacket(packet_.get());
    if (!received)
        return fail(received.error());
    // Every frame must give back a sample of its own, so an encoder that keeps the frame for later
    // counts as a failure.
    if (!*received)
        return fail("the codec held a frame back");
    return CompressedFrame{{packet_->data, std::size_t(packet_->size)}, (packet_->flags & AV_PKT_FLAG_KEY) != 0};
}

std::vector<std::uint8_t> FrameCompressor::streamFormat() const
{
    const AVCodecContext& context = *encoder_.context();
    BitmapInfo format = input_;
    format.width = context.width;
    format.height = context.height;
    format.compression = handler_;
    // When the codec reports no coded bit count, 24 is written.
    format.bitCount = std::uint16_t(context.bits_per_coded_sample > 0 ? context.bits_per_coded_sample : 24);
    format.imageSize = std::uint32_t(bitmapRowBytes(format.width, 24) * std::size_t(format.height));
    // Codec extradata, when present, is counted in headerSize and appended right after the fixed
    // kBitmapInfoBytes, where a reader of the header finds it.
    const int extra = context.extradata ? context.extradata_size : 0;
    format.headerSize = std::uint32_t(kBitmapInfoBytes + extra);
    std::vector<std::uint8_t> bytes = serializeBitmapInfo(format);
    if (extra > 0)
        bytes.insert(bytes.end(), context.extradata, context.extradata + extra);
    return bytes;
}

}  // namespace senki
