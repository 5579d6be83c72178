#include "codec/movie_transcoder.h"

#include "codec/codec_catalog.h"
#include "codec/movie_reader.h"
#include "codec/video_encoder.h"
#include "container/fourcc.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <system_error>

namespace senki {

using ffmpeg::failure;

namespace {

class Transcode {
public:
    Transcode(MovieReader& source, const std::filesystem::path& output, const CompressionOptions& options,
              const ProgressCallback& progress)
        : source_(source),
          output_(output),
          options_(options),
          progress_(progress, source.frameCount())
    {
    }

    Result<std::int64_t> run()
    {
        Result<> written = write();
        if (!written) {
            // Close the file before removing what was written of it.
            muxer_.reset();
            if (created_) {
                std::error_code ignored;
                std::filesystem::remove(output_, ignored);
            }
            return fail(written.error());
        }
        return frames_;
    }

private:
    Result<> write()
    {
        const CodecEntry* codec = findCodec(options_.codec);
        if (!codec)
            return fail("unknown codec " + fourccText(options_.codec));
        if (!codec->encoder)
            return fail("full frames are not a compression");
        EncoderSetup setup;
        if (!source_.frameRate(setup.rateNum, setup.rateDen))
            return fail("the movie has no frame rate");
        setup.width = source_.width();
        setup.height = source_.height();

        AVFormatContext* muxer = nullptr;
        int result = avformat_alloc_output_context2(&muxer, nullptr, "avi", output_.c_str());
        if (result < 0)
            return failure("cannot set up the AVI writer", result);
        muxer_.reset(muxer);

        setup.globalHeader = muxer->oformat->flags & AVFMT_GLOBALHEADER;
        if (Result<> opened = encoder_.open(*codec, options_, setup); !opened)
            return opened;
        const AVCodecContext* encoder = encoder_.context();

        stream_ = avformat_new_stream(muxer, nullptr);
        if (!stream_)
            return failure("cannot add the video stream", AVERROR(ENOMEM));
        if ((result = avcodec_parameters_from_context(stream_->codecpar, encoder)) < 0)
            return failure("cannot add the video stream", result);
        // Keep the catalogue's handler code where the AVI writer knows it for this codec.
        if (av_codec_get_id(muxer->oformat->codec_tag, codec->handler) == encoder->codec_id)
            stream_->codecpar->codec_tag = codec->handler;
        stream_->time_base = encoder->time_base;
        stream_->avg_frame_rate = encoder->framerate;
        stream_->sample_aspect_ratio = encoder->sample_aspect_ratio;
        av_dict_copy(&stream_->metadata, source_.stream()->metadata, 0);  // the stream's name

        if ((result = avio_open(&muxer->pb, output_.c_str(), AVIO_FLAG_WRITE)) < 0)
            return failure("cannot create " + output_.native(), result);
        created_ = true;
        if ((result = avformat_write_header(muxer, nullptr)) < 0)
            return failure("cannot write " + output_.native(), result);

        packet_.reset(av_packet_alloc());
        ffmpeg::FramePtr frame(av_frame_alloc());
        if (!packet_ || !frame)
            return failure("cannot read the movie", AVERROR(ENOMEM));

        if (!progress_.at(0))
            return cancelledError();
        for (std::int64_t index = 0;; ++index) {
            const Result<bool> read = source_.readFrame(frame.get());
            if (!read)
                return fail(read.error());
            if (!*read)
                break;
            if (Result<> sent = encoder_.send(frame.get(), index); !sent)
                return sent;
            if (Result<> packets = writePackets(); !packets)
                return packets;
            ++frames_;
            if (!progress_.at(frames_))
                return cancelledError();
        }
        if (Result<> flushed = encoder_.send(nullptr, 0); !flushed)
            return flushed;
        if (Result<> packets = writePackets(); !packets)
            return packets;
        if ((result = av_write_trailer(muxer)) < 0)
            return failure("cannot write " + output_.native(), result);
        if ((result = avio_closep(&muxer->pb)) < 0)
            return failure("cannot write " + output_.native(), result);
        if (!progress_.finished())
            return cancelledError();
        return {};
    }

    // Writes every packet the encoder has ready.
    Result<> writePackets()
    {
        for (;;) {
            const Result<bool> received = encoder_.receivePacket(packet_.get());
            if (!received)
                return fail(received.error());
            if (!*received)
                return {};
            av_packet_rescale_ts(packet_.get(), encoder_.context()->time_base, stream_->time_base);
            packet_->stream_index = stream_->index;
            if (const int result = av_interleaved_write_frame(muxer_.get(), packet_.get()); result < 0)
                return failure("cannot write " + output_.native(), result);
        }
    }

    MovieReader& source_;
    const std::filesystem::path& output_;
    const CompressionOptions& options_;
    ProgressReport progress_;
    VideoEncoder encoder_;
    ffmpeg::OutputPtr muxer_;
    ffmpeg::PacketPtr packet_;
    AVStream* stream_ = nullptr;
    bool created_ = false;
    std::int64_t frames_ = 0;
};

}  // namespace

Result<std::int64_t> transcodeMovie(MovieReader& source, const std::filesystem::path& output,
                                    const CompressionOptions& options, const ProgressCallback& progress)
{
    return Transcode(source, output, options, progress).run();
}

}  // namespace senki
