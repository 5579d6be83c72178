#include "codec/frame_compressor.h"

#include "codec/codec_catalog.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace senki {

using ffmpeg::Failure;

Result<std::unique_ptr<FrameCompressor>> FrameCompressor::Start(const CompressionOptions& options,
                                                                const BitmapInfo& input, int frameRate)
{
    const CodecEntry* entry = FindCodec(options.codec);
    if (!entry || !entry->encoder)
        return Fail("no codec to compress with: " + FourCCText(options.codec));
    if (input.width <= 0 || input.height <= 0 || (input.bitCount != 16 && input.bitCount != 24))
        return Fail("frames of this format cannot be compressed");
    std::unique_ptr<FrameCompressor> compressor(new FrameCompressor);
    compressor->handler_ = options.codec;
    compressor->input_ = input;
    EncoderSetup setup{.width = input.width, .height = input.height, .rateNum = frameRate, .packetPerFrame = true};
    if (Result<> opened = compressor->encoder_.Open(*entry, options, setup); !opened)
        return Fail(opened.error());
    compressor->frame_.reset(av_frame_alloc());
    compressor->packet_.reset(av_packet_alloc());
    if (!compressor->frame_ || !compressor->packet_)
        return Failure("cannot set up the compression", AVERROR(ENOMEM));
    return compressor;
}

Result<CompressedFrame> FrameCompressor::Compress(const std::uint8_t* bitmap)
{
    // The rows are stored bottom-up: the frame starts at the last one and
    // steps backwards.
    const int rowBytes = int(BitmapRowBytes(input_.width, input_.bitCount));
    AVFrame& frame = *frame_;
    frame.format = input_.bitCount == 16 ? AV_PIX_FMT_RGB555LE : AV_PIX_FMT_BGR24;
    frame.width = input_.width;
    frame.height = input_.height;
    frame.data[0] = const_cast<std::uint8_t*>(bitmap) + std::size_t(rowBytes) * std::size_t(input_.height - 1);
    frame.linesize[0] = -rowBytes;
    if (Result<> sent = encoder_.Send(&frame, nextIndex_++); !sent)
        return Fail(sent.error());
    av_packet_unref(packet_.get());
    const Result<bool> received = encoder_.ReceivePacket(packet_.get());
    if (!received)
        return Fail(received.error());
    if (!*received)
        return Fail("the codec held a frame back");
    return CompressedFrame{{packet_->data, std::size_t(packet_->size)}, (packet_->flags & AV_PKT_FLAG_KEY) != 0};
}

std::vector<std::uint8_t> FrameCompressor::StreamFormat() const
{
    const AVCodecContext& context = *encoder_.Context();
    BitmapInfo format = input_;
    format.width = context.width;
    format.height = context.height;
    format.compression = handler_;
    format.bitCount = std::uint16_t(context.bits_per_coded_sample > 0 ? context.bits_per_coded_sample : 24);
    format.imageSize = std::uint32_t(BitmapRowBytes(format.width, 24) * std::size_t(format.height));
    const int extra = context.extradata ? context.extradata_size : 0;
    format.headerSize = std::uint32_t(kBitmapInfoBytes + extra);
    std::vector<std::uint8_t> bytes = SerializeBitmapInfo(format);
    if (extra > 0)
        bytes.insert(bytes.end(), context.extradata, context.extradata + extra);
    return bytes;
}

}  // namespace senki
