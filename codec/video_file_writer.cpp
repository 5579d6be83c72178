/*
 * Builds a movie file from a FileOutput and a VideoEncoder. start picks the codec for the
 * container, opens the muxer and adds the title and chapters. It then opens the encoder, adds the
 * stream and writes the header, in that order. Pictures and decoded frames go through addRepeated,
 * which sends each frame with the next index and writes whatever packets the encoder has ready.
 * finish sends the flush, writes the remaining packets and closes the output. nextIndex_ counts
 * the frames sent and doubles as each frame's timestamp.
 */
#include "codec/video_file_writer.h"

#include "codec/file_output.h"
#include "container/bitmap_info.h"
#include "container/fourcc.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace senki {

namespace {

const char* muxerName(VideoContainer container)
{
    switch (container) {
    case VideoContainer::Mp4: return "mp4";
    case VideoContainer::WebM: return "webm";
    case VideoContainer::Avi: return "avi";
    }
    // Reached only for a value outside the enum.
    return "avi";
}

}  // namespace

const CodecEntry* videoCodecOf(const VideoFileSettings& settings)
{
    switch (settings.container) {
    case VideoContainer::Mp4: return findCodec(fourcc("H264"));
    case VideoContainer::WebM: return &vp9Codec();
    // Only AVI takes the codec from the options, so only AVI can give nullptr for an unknown code.
    case VideoContainer::Avi: return findCodec(settings.options.codec);
    }
    return nullptr;
}

VideoFileWriter::~VideoFileWriter() = default;

Result<std::unique_ptr<VideoFileWriter>> VideoFileWriter::start(const VideoFileSettings& settings,
                                                                const AtomicFile& file)
{
    const CodecEntry* codec = videoCodecOf(settings);
    if (!codec || !codec->encoder)
        return fail("no codec to compress with: " + fourccText(settings.options.codec));
    std::unique_ptr<VideoFileWriter> writer(new VideoFileWriter);
    writer->settings_ = settings;
    writer->path_ = file.target();

    Result<FileOutput> output = FileOutput::open(file, muxerName(settings.container), "cannot set up the movie file");
    if (!output)
        return fail(output.error());
    writer->output_ = std::move(*output);
    AVFormatContext* muxer = writer->output_.muxer();
    if (!settings.title.empty())
        av_dict_set(&muxer->metadata, "title", settings.title.c_str(), 0);
    for (const VideoChapter& chapter : settings.chapters)
        if (Result<> added = writer->output_.addChapter(chapter.startMs, chapter.endMs, chapter.title); !added)
            return fail(added.error());

    // addStream takes the opened encoder's context, so the encoder is opened first. globalHeader
    // follows the muxer's flag, so codecs put their headers into the stream parameters where the
    // container expects them.
    EncoderSetup setup{.width = settings.width,
                       .height = settings.height,
                       .rateNum = settings.rateNum,
                       .rateDen = settings.rateDen,
                       .globalHeader = (muxer->oformat->flags & AVFMT_GLOBALHEADER) != 0};
    if (Result<> opened = writer->encoder_.open(*codec, settings.options, setup); !opened)
        return ffmpeg::writeFailure(writer->path_, opened.error());
    const AVCodecContext* encoder = writer->encoder_.context();

    Result<AVStream*> stream = writer->output_.addStream(encoder);
    if (!stream)
        return fail(stream.error());
    // Keep the catalogue's handler code where the AVI muxer knows it for this codec.
    if (settings.container == VideoContainer::Avi &&
        av_codec_get_id(muxer->oformat->codec_tag, codec->handler) == encoder->codec_id)
        (*stream)->codecpar->codec_tag = codec->handler;
    (*stream)->avg_frame_rate = encoder->framerate;
    (*stream)->sample_aspect_ratio = encoder->sample_aspect_ratio;
    if (!settings.streamName.empty())
        av_dict_set(&(*stream)->metadata, "title", settings.streamName.c_str(), 0);
    writer->stream_ = *stream;

    // Whatever writeHeader leaves in the dictionary is freed afterwards, whether or not the header
    // was written.
    AVDictionary* options = nullptr;
    if (settings.container == VideoContainer::Mp4)
        av_dict_set(&options, "movflags", "+faststart", 0);  // the index first, so that players start at once
    const Result<> header = writer->output_.writeHeader(&options);
    av_dict_free(&options);
    if (!header)
        return fail(header.error());

    // This frame gets no buffer of its own: addPicture points its data at pixel memory that the
    // writer or the call keeps alive.
    writer->picture_.reset(av_frame_alloc());
    if (!writer->picture_)
        return ffmpeg::writeFailure(writer->path_, "cannot set up the encoding", AVERROR(ENOMEM));
    return writer;
}

Result<> VideoFileWriter::addPicture(const QImage& picture, std::int64_t frames)
{
    // The encoder was opened for the settings' size, so any other size is refused here, before
    // conversion.
    if (picture.width() != settings_.width || picture.height() != settings_.height)
        return ffmpeg::writeFailure(path_, Error{"a picture of another size than the movie's"});
    AVFrame& frame = *picture_;
    frame.width = picture.width();
    frame.height = picture.height();
    QImage converted;
    if (settings_.sixteenBitColour) {
        // Bottom-up rows of five bits a channel: the frame starts at the last
        // row and steps backwards.
        BitmapInfo info;
        info.width = frame.width;
        info.height = frame.height;
        info.bitCount = 16;
        const std::size_t rowBytes = bitmapRowBytes(info.width, 16);
        sixteenBit_.resize(rowBytes * std::size_t(info.height));
        if (!convertToBitmap(picture, info, sixteenBit_.data(), sixteenBit_.size()))
            return ffmpeg::writeFailure(path_, Error{"the picture cannot be converted into a frame"});
        frame.format = AV_PIX_FMT_RGB555LE;
        // With a negative linesize, row 0 of the frame is the last row in memory, so bottom-up
        // bitmap rows read top-down.
        frame.data[0] = sixteenBit_.data() + rowBytes * std::size_t(info.height - 1);
        frame.linesize[0] = -int(rowBytes);
    } else {
        // converted lives until addRepeated returns, which it must, since the frame points into
        // its bits.
        converted = rgb32Pixels(picture);
        frame.format = AV_PIX_FMT_BGR0;  // the fourth byte of a QImage pixel takes no part
        frame.data[0] = const_cast<std::uint8_t*>(converted.constBits());
        frame.linesize[0] = int(converted.bytesPerLine());
    }
    return addRepeated(&frame, frames);
}

Result<> VideoFileWriter::addFrame(const AVFrame* frame)
{
    return addRepeated(frame, 1);
}

Result<> VideoFileWriter::addRepeated(const AVFrame* frame, std::int64_t frames)
{
    // A count of zero or less adds nothing and leaves nextIndex_ unchanged.
    for (std::int64_t repeat = 0; repeat < frames; ++repeat) {
        // Only the first repeat converts. The others resend converted_ with a new index, so a
        // picture lasting 5 frames from index 10 takes indices 10 to 14 with one conversion.
        Result<> sent = repeat == 0 ? encoder_.send(frame, nextIndex_) : encoder_.sendAgain(nextIndex_);
        if (!sent)
            return ffmpeg::writeFailure(path_, sent.error());
        ++nextIndex_;
        // Packets are written after every send, so the encoder's output never piles up.
        if (Result<> written = output_.writePackets(encoder_.context(), stream_); !written)
            return written;
    }
    return {};
}

Result<> VideoFileWriter::finish()
{
    // A null frame starts the flush, and the index is not used for it.
    if (Result<> flushed = encoder_.send(nullptr, 0); !flushed)
        return ffmpeg::writeFailure(path_, flushed.error());
    if (Result<> written = output_.writePackets(encoder_.context(), stream_); !written)
        return written;
    return output_.finish();
}

}  // namespace senki
