/*
 * Keeps a movie's first decoded frame and its RGB image. On request it runs that frame through an
 * encoder and the matching decoder, to show what the chosen settings do to it. load must succeed
 * before compressed can give anything but an error. Each call to compressed builds and drops its
 * own encoder and decoder, and only reads the stored frame.
 */
#include "codec/codec_preview.h"

#include "codec/codec_catalog.h"
#include "codec/encoder_packets.h"
#include "codec/movie_reader.h"
#include "codec/video_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

#include <algorithm>

namespace senki {

using ffmpeg::failure;

namespace {

// A frame as a 32-bit image of `width` × `height` from its top-left corner.
QImage toImage(const AVFrame* frame, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Nearest-point conversion at the same size, so only the pixel format changes; any failure
    // gives a null image.
    ffmpeg::ScalerPtr scaler(sws_getContext(width, height, AVPixelFormat(frame->format), width, height, AV_PIX_FMT_BGRA,
                                            SWS_POINT, nullptr, nullptr, nullptr));
    if (!scaler || image.isNull())
        return {};
    std::uint8_t* data[4] = {image.bits(), nullptr, nullptr, nullptr};
    int linesize[4] = {int(image.bytesPerLine()), 0, 0, 0};
    if (sws_scale(scaler.get(), frame->data, frame->linesize, 0, height, data, linesize) < 0)
        return {};
    return image;
}

}  // namespace

Result<> CodecPreview::load(const std::filesystem::path& movie)
{
    MovieReader reader;
    if (Result<> opened = openMovie(reader, movie); !opened)
        return opened;
    frame_.reset(av_frame_alloc());
    if (!frame_)
        return failure("cannot read the movie", AVERROR(ENOMEM));
    const Result<bool> read = reader.readFrame(frame_.get());
    // A failed read and a movie with no frame both leave frame_ empty, so compressed then reports
    // that there is no frame.
    if (!read || !*read) {
        frame_.reset();
        return read ? fail("the movie has no frames") : fail(read.error());
    }
    original_ = toImage(frame_.get(), frame_->width, frame_->height);
    return {};
}

Result<QImage> CodecPreview::compressed(const CompressionOptions& options) const
{
    if (!frame_)
        return fail("no frame to preview");
    const CodecEntry* codec = findCodec(options.codec);
    if (!codec)
        return fail("unknown codec");
    // Full frames would come out unchanged, so the original image is returned without any
    // encoding.
    if (!codec->encoder)
        return original_;

    VideoEncoder encoder;
    if (Result<> opened = encoder.open(*codec, options, {.width = frame_->width, .height = frame_->height}); !opened)
        return fail(opened.error());
    const AVCodecContext* encoding = encoder.context();
    const AVCodec* decoding = avcodec_find_decoder(encoding->codec_id);
    ffmpeg::CodecContextPtr decoder(decoding ? avcodec_alloc_context3(decoding) : nullptr);
    ffmpeg::PacketPtr packet(av_packet_alloc());
    ffmpeg::FramePtr decoded(av_frame_alloc());
    if (!decoder || !packet || !decoded)
        return fail("no decoder for the codec");
    // The decoder is given the encoder's size, pixel format, handler code and extradata, because
    // some decoders need these to read the packets.
    decoder->width = encoding->width;
    decoder->height = encoding->height;
    decoder->pix_fmt = encoding->pix_fmt;
    decoder->codec_tag = codec->handler;
    if (encoding->extradata_size > 0) {
        // The extradata is allocated with av_malloc plus zeroed padding, since the decoder context
        // frees it and FFmpeg reads past its end.
        decoder->extradata = static_cast<std::uint8_t*>(
            av_mallocz(std::size_t(encoding->extradata_size) + AV_INPUT_BUFFER_PADDING_SIZE));
        if (!decoder->extradata)
            return failure("cannot decode", AVERROR(ENOMEM));
        std::copy_n(encoding->extradata, encoding->extradata_size, decoder->extradata);
        decoder->extradata_size = encoding->extradata_size;
    }
    if (const int result = avcodec_open2(decoder.get(), decoding, nullptr); result < 0)
        return failure("cannot open the decoder", result);

    // One frame is sent, then a null frame flushes the encoder, so codecs that hold frames back
    // still give up their packets.
    if (Result<> sent = encoder.send(frame_.get(), 0); !sent)
        return fail(sent.error());
    if (Result<> flushed = encoder.send(nullptr, 0); !flushed)
        return fail(flushed.error());
    const Result<> handedOver = takePackets(encoder.context(), packet.get(), [&decoder](AVPacket* encoded) -> Result<> {
        if (const int result = avcodec_send_packet(decoder.get(), encoded); result < 0)
            return failure("cannot decode", result);
        return {};
    });
    if (!handedOver)
        return fail(handedOver.error());
    // Flushing the decoder as well releases a frame it may be holding back; only its first frame
    // is then taken.
    avcodec_send_packet(decoder.get(), nullptr);
    if (const int result = avcodec_receive_frame(decoder.get(), decoded.get()); result < 0)
        return failure("cannot decode", result);
    // Converted at the first frame's size, so that the preview and the original have the same
    // dimensions.
    return toImage(decoded.get(), frame_->width, frame_->height);
}

}  // namespace senki
