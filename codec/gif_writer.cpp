#include "codec/gif_writer.h"

#include "container/bitmap_info.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/opt.h>
#include <libavutil/pixfmt.h>
}

#include <algorithm>
#include <cerrno>

#include <unistd.h>

namespace senki {

namespace {

constexpr AVRational kCentiseconds{1, 100};

// A comment extension block holding `text`, in sub-blocks of at most 255 bytes.
std::string commentBlock(const std::string& text)
{
    std::string block = "\x21\xFE";
    for (std::size_t at = 0; at < text.size(); at += 255) {
        const std::string part = text.substr(at, 255);
        block += char(part.size());
        block += part;
    }
    block += '\0';
    return block;
}

}  // namespace

GifWriter::~GifWriter()
{
    // FFmpeg's GIF muxer frees the picture it holds back only as it writes
    // the trailer: a movie given up (a failure, an interrupt) still has it
    // written, into memory and never into the file.
    if (!headerWritten_ || trailerWritten_)
        return;
    AVIOContext* scratch = nullptr;
    if (avio_open_dyn_buf(&scratch) < 0)
        return;
    output_.muxer()->pb = scratch;
    av_write_trailer(output_.muxer());
    std::uint8_t* bytes = nullptr;
    avio_close_dyn_buf(scratch, &bytes);
    av_free(bytes);
    output_.muxer()->pb = nullptr;
}

Result<std::unique_ptr<GifWriter>> GifWriter::start(AtomicFile& file, int width, int height,
                                                    const std::vector<QRgb>& palette, const std::string& title)
{
    if (palette.empty() || palette.size() > kMaxGifColours)
        return fail("a GIF takes 1 to " + std::to_string(kMaxGifColours) + " colours, not " +
                    std::to_string(palette.size()));
    std::unique_ptr<GifWriter> writer(new GifWriter);
    writer->file_ = &file;
    writer->path_ = file.target();
    writer->title_ = title;
    // Unused entries stay fully transparent: the encoder takes the first of
    // them for the pixels that did not change.
    writer->palette_.assign(AVPALETTE_COUNT, 0);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        writer->palette_[i] = 0xFF000000u | (palette[i] & 0xFFFFFFu);
        writer->indexOf_.emplace(palette[i] & 0xFFFFFFu, std::uint8_t(i));
    }

    Result<FileOutput> output = FileOutput::open(file, "gif", "cannot set up the GIF file");
    if (!output)
        return fail(output.error());
    writer->output_ = std::move(*output);

    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_GIF);
    writer->encoder_.reset(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!writer->encoder_)
        return ffmpeg::writeFailure(writer->path_, Error{"no GIF encoder"});
    AVCodecContext* encoder = writer->encoder_.get();
    encoder->width = width;
    encoder->height = height;
    encoder->pix_fmt = AV_PIX_FMT_PAL8;
    encoder->time_base = kCentiseconds;
    if (const int result = avcodec_open2(encoder, codec, nullptr); result < 0)
        return ffmpeg::writeFailure(writer->path_, "cannot open the GIF encoder", result);

    Result<AVStream*> stream = writer->output_.addStream(encoder);
    if (!stream)
        return fail(stream.error());
    writer->stream_ = *stream;
    av_opt_set_int(writer->output_.muxer()->priv_data, "loop", 0, 0);  // for ever
    if (Result<> header = writer->output_.writeHeader(); !header)
        return fail(header.error());
    writer->headerWritten_ = true;

    writer->frame_.reset(av_frame_alloc());
    if (!writer->frame_)
        return ffmpeg::writeFailure(writer->path_, "cannot set up the GIF", AVERROR(ENOMEM));
    AVFrame& frame = *writer->frame_;
    frame.format = AV_PIX_FMT_PAL8;
    frame.width = width;
    frame.height = height;
    if (const int result = av_frame_get_buffer(&frame, 0); result < 0)
        return ffmpeg::writeFailure(writer->path_, "cannot set up the GIF", result);
    return writer;
}

Result<> GifWriter::index(const QImage& picture)
{
    if (int result = av_frame_make_writable(frame_.get()); result < 0)
        return ffmpeg::writeFailure(path_, "cannot convert a picture", result);
    AVFrame& frame = *frame_;
    std::copy(palette_.begin(), palette_.end(), reinterpret_cast<std::uint32_t*>(frame.data[1]));
    QRgb last = 0xFFFFFFFFu;
    std::uint8_t lastIndex = 0;
    for (int y = 0; y < frame.height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        std::uint8_t* out = frame.data[0] + std::ptrdiff_t(y) * frame.linesize[0];
        for (int x = 0; x < frame.width; ++x) {
            const QRgb colour = in[x] & 0xFFFFFFu;
            if (colour != last) {
                const auto found = indexOf_.find(colour);
                if (found == indexOf_.end())
                    return ffmpeg::writeFailure(path_, Error{"a colour that the GIF's palette does not hold"});
                last = colour;
                lastIndex = found->second;
            }
            out[x] = lastIndex;
        }
    }
    return {};
}

Result<> GifWriter::addPicture(const QImage& picture, std::int64_t centiseconds)
{
    if (picture.width() != frame_->width || picture.height() != frame_->height)
        return ffmpeg::writeFailure(path_, Error{"a picture of another size than the GIF's"});
    if (Result<> indexed = index(rgb32Pixels(picture)); !indexed)
        return indexed;
    frame_->pts = nextPts_;
    nextPts_ += centiseconds;
    lastDuration_ = centiseconds;
    if (const int result = avcodec_send_frame(encoder_.get(), frame_.get()); result < 0)
        return ffmpeg::writeFailure(path_, "cannot encode a picture", result);
    return output_.writePackets(encoder_.get(), stream_);
}

Result<> GifWriter::finish()
{
    if (const int result = avcodec_send_frame(encoder_.get(), nullptr); result < 0)
        return ffmpeg::writeFailure(path_, "cannot encode a picture", result);
    if (Result<> written = output_.writePackets(encoder_.get(), stream_); !written)
        return written;
    // The last picture is shown for its own time, not the one before it.
    av_opt_set_int(output_.muxer()->priv_data, "final_delay", lastDuration_, 0);
    trailerWritten_ = true;
    if (Result<> finished = output_.finish(); !finished)
        return finished;
    if (title_.empty())
        return {};
    // The title goes in a comment before the trailer byte that ends the file.
    if (::lseek(file_->descriptor(), -1, SEEK_END) < 0)
        return fail(fileFailure("Cannot write file", path_, errno));
    const std::string tail = commentBlock(title_) + "\x3B";
    return file_->write(tail.data(), tail.size());
}

}  // namespace senki
