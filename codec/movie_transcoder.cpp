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

using ffmpeg::Failure;

namespace {

class Transcode {
public:
    Transcode(MovieReader& source, const std::filesystem::path& output, const CompressionOptions& options,
              const ProgressCallback& progress)
        : source_(source), output_(output), options_(options), progress_(progress, source.FrameCount())
    {
    }

    Result<std::int64_t> Run()
    {
        Result<> written = Write();
        if (!written) {
            // Close the file before removing what was written of it.
            muxer_.reset();
            if (created_) {
                std::error_code ignored;
                std::filesystem::remove(output_, ignored);
            }
            return Fail(written.error());
        }
        return frames_;
    }

private:
    Result<> Write()
    {
        const CodecEntry* codec = FindCodec(options_.codec);
        if (!codec)
            return Fail("unknown codec " + FourCCText(options_.codec));
        if (!codec->encoder)
            return Fail("full frames are not a compression");
        EncoderSetup setup;
        if (!source_.FrameRate(setup.rateNum, setup.rateDen))
            return Fail("the movie has no frame rate");
        setup.width = source_.Width();
        setup.height = source_.Height();

        AVFormatContext* muxer = nullptr;
        int result = avformat_alloc_output_context2(&muxer, nullptr, "avi", output_.c_str());
        if (result < 0)
            return Failure("cannot set up the AVI writer", result);
        muxer_.reset(muxer);

        setup.globalHeader = muxer->oformat->flags & AVFMT_GLOBALHEADER;
        if (Result<> opened = encoder_.Open(*codec, options_, setup); !opened)
            return opened;
        const AVCodecContext* encoder = encoder_.Context();

        stream_ = avformat_new_stream(muxer, nullptr);
        if (!stream_)
            return Failure("cannot add the video stream", AVERROR(ENOMEM));
        if ((result = avcodec_parameters_from_context(stream_->codecpar, encoder)) < 0)
            return Failure("cannot add the video stream", result);
        // Keep the catalogue's handler code where the AVI writer knows it for this codec.
        if (av_codec_get_id(muxer->oformat->codec_tag, codec->handler) == encoder->codec_id)
            stream_->codecpar->codec_tag = codec->handler;
        stream_->time_base = encoder->time_base;
        stream_->avg_frame_rate = encoder->framerate;
        stream_->sample_aspect_ratio = encoder->sample_aspect_ratio;
        av_dict_copy(&stream_->metadata, source_.Stream()->metadata, 0);  // the stream's name

        if ((result = avio_open(&muxer->pb, output_.c_str(), AVIO_FLAG_WRITE)) < 0)
            return Failure("cannot create " + output_.native(), result);
        created_ = true;
        if ((result = avformat_write_header(muxer, nullptr)) < 0)
            return Failure("cannot write " + output_.native(), result);

        packet_.reset(av_packet_alloc());
        ffmpeg::FramePtr frame(av_frame_alloc());
        if (!packet_ || !frame)
            return Failure("cannot read the movie", AVERROR(ENOMEM));

        if (!progress_.At(0))
            return CancelledError();
        for (std::int64_t index = 0;; ++index) {
            const Result<bool> read = source_.ReadFrame(frame.get());
            if (!read)
                return Fail(read.error());
            if (!*read)
                break;
            if (Result<> sent = encoder_.Send(frame.get(), index); !sent)
                return sent;
            if (Result<> packets = WritePackets(); !packets)
                return packets;
            ++frames_;
            if (!progress_.At(frames_))
                return CancelledError();
        }
        if (Result<> flushed = encoder_.Send(nullptr, 0); !flushed)
            return flushed;
        if (Result<> packets = WritePackets(); !packets)
            return packets;
        if ((result = av_write_trailer(muxer)) < 0)
            return Failure("cannot write " + output_.native(), result);
        if ((result = avio_closep(&muxer->pb)) < 0)
            return Failure("cannot write " + output_.native(), result);
        if (!progress_.Finished())
            return CancelledError();
        return {};
    }

    // Writes every packet the encoder has ready.
    Result<> WritePackets()
    {
        for (;;) {
            const Result<bool> received = encoder_.ReceivePacket(packet_.get());
            if (!received)
                return Fail(received.error());
            if (!*received)
                return {};
            av_packet_rescale_ts(packet_.get(), encoder_.Context()->time_base, stream_->time_base);
            packet_->stream_index = stream_->index;
            if (const int result = av_interleaved_write_frame(muxer_.get(), packet_.get()); result < 0)
                return Failure("cannot write " + output_.native(), result);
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

Result<std::int64_t> TranscodeMovie(MovieReader& source, const std::filesystem::path& output,
                                    const CompressionOptions& options, const ProgressCallback& progress)
{
    return Transcode(source, output, options, progress).Run();
}

}  // namespace senki
