/*
 * Reads decoded video frames from a movie file through FFmpeg. openFile opens the container,
 * allowing only the whitelisted protocols, and probes its streams. openVideoStream picks the best
 * video stream, discards the others, and opens a decoder for it. readFrame then feeds packets
 * until the decoder yields a frame. The calls must come in that order, and openMovie makes the
 * first two. Size, rate and count give 0 or false until a stream is open. draining_ records that
 * the input has ended and the decoder was flushed, so later calls stop instead of reading again.
 */
#include "codec/movie_reader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace senki {

using ffmpeg::failure;

Result<> MovieReader::openFile(const std::filesystem::path& path)
{
    // Reopening drops the old decoder and input first, so no stream pointer or decoder outlives
    // the context it came from.
    decoder_.reset();
    input_.reset();
    stream_ = nullptr;
    draining_ = false;
    path_ = path;

    AVFormatContext* input = nullptr;
    AVDictionary* options = nullptr;
    // The protocol whitelist limits what the demuxer may open to kFileProtocolOnly, including any
    // names that the movie itself refers to.
    av_dict_set(&options, "protocol_whitelist", ffmpeg::kFileProtocolOnly, 0);
    const int result = avformat_open_input(&input, ffmpeg::fileUrl(path).c_str(), nullptr, &options);
    // The dictionary is freed whether or not opening succeeded; any entries the demuxer did not
    // use are still in it.
    av_dict_free(&options);
    if (result < 0)
        return failure("cannot open " + path.native(), result);
    // The context is owned only on success, because a failing avformat_open_input frees it and
    // leaves the pointer null.
    input_.reset(input);
    if (const int result = avformat_find_stream_info(input, nullptr); result < 0)
        return failure("cannot read the streams of " + path.native(), result);
    return {};
}

Result<> MovieReader::openVideoStream()
{
    AVFormatContext* input = input_.get();
    if (!input)
        return fail("no movie is open");
    const AVCodec* codec = nullptr;
    const int index = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (index < 0 || !codec)
        return failure("no video stream that can be decoded in " + path_.native(),
                       index < 0 ? index : AVERROR_DECODER_NOT_FOUND);
    stream_ = input->streams[index];
    // Discarding the other streams lets the demuxer skip their packets, and readFrame also ignores
    // any that still arrive by checking the stream index.
    for (unsigned i = 0; i < input->nb_streams; ++i)
        if (int(i) != index)
            input->streams[i]->discard = AVDISCARD_ALL;

    decoder_.reset(avcodec_alloc_context3(codec));
    if (!decoder_)
        return failure("cannot decode the video stream", AVERROR(ENOMEM));
    int result = avcodec_parameters_to_context(decoder_.get(), stream_->codecpar);
    if (result >= 0) {
        decoder_->thread_count = 0;  // as many as the machine has
        result = avcodec_open2(decoder_.get(), codec, nullptr);
    }
    // A decoder that opens without a size or pixel format is rejected as invalid data, so width()
    // and height() are positive whenever a decoder is kept.
    if (result >= 0 && (decoder_->width <= 0 || decoder_->height <= 0 || decoder_->pix_fmt == AV_PIX_FMT_NONE))
        result = AVERROR_INVALIDDATA;
    if (result < 0) {
        decoder_.reset();
        return failure("cannot decode the video stream", result);
    }
    packet_.reset(av_packet_alloc());
    if (!packet_)
        return failure("cannot decode the video stream", AVERROR(ENOMEM));
    return {};
}

int MovieReader::width() const
{
    return decoder_ ? decoder_->width : 0;
}

int MovieReader::height() const
{
    return decoder_ ? decoder_->height : 0;
}

bool MovieReader::frameRate(int& num, int& den) const
{
    if (!stream_)
        return false;
    // A rate with a zero or negative part counts as unknown, and num and den are then left
    // untouched.
    const AVRational rate = av_guess_frame_rate(input_.get(), stream_, nullptr);
    if (rate.num <= 0 || rate.den <= 0)
        return false;
    num = rate.num;
    den = rate.den;
    return true;
}

std::int64_t MovieReader::frameCount() const
{
    if (!stream_)
        return 0;
    // The container's frame count is used when it has one. Otherwise the duration is rescaled from
    // the stream time base into frames at the guessed rate: a duration of 90000 in 1/90000 at 25
    // fps gives 25. A result of 0 means unknown.
    if (stream_->nb_frames > 0)
        return stream_->nb_frames;
    const AVRational rate = av_guess_frame_rate(input_.get(), stream_, nullptr);
    if (stream_->duration > 0 && rate.num > 0)
        return av_rescale_q(stream_->duration, stream_->time_base, av_inv_q(rate));
    return 0;
}

Result<bool> MovieReader::readFrame(AVFrame* frame)
{
    if (!decoder_)
        return fail("no video stream is open");
    // The frame is unreferenced first, so nothing from the previous call is left in it, whatever
    // the outcome.
    av_frame_unref(frame);
    // Each turn first asks for a decoded frame and reads a packet only when the decoder answers
    // EAGAIN, so frames already held by the decoder come out before more input is read.
    for (;;) {
        int result = avcodec_receive_frame(decoder_.get(), frame);
        if (result >= 0)
            return true;
        if (result == AVERROR_EOF)
            return false;
        if (result != AVERROR(EAGAIN))
            return failure("cannot decode a frame", result);
        if (draining_)
            return false;  // the decoder wants input after the flush: nothing more comes
        result = av_read_frame(input_.get(), packet_.get());
        if (result == AVERROR_EOF) {
            // At the end of the file, a null packet flushes the decoder, and the following turns
            // return the frames it still holds until it reports EOF.
            draining_ = true;
            result = avcodec_send_packet(decoder_.get(), nullptr);
        } else if (result < 0) {
            return failure("cannot read the movie", result);
        } else {
            // An empty chunk stands for a dropped frame; an empty packet would
            // end the decoding instead.
            if (packet_->stream_index == stream_->index && packet_->size > 0)
                result = avcodec_send_packet(decoder_.get(), packet_.get());
            av_packet_unref(packet_.get());
        }
        // EOF from sending means the decoder was already flushed, and the next receive reports the
        // end.
        if (result < 0 && result != AVERROR_EOF)
            return failure("cannot decode a frame", result);
    }
}

Result<> openMovie(MovieReader& reader, const std::filesystem::path& path)
{
    if (Result<> opened = reader.openFile(path); !opened)
        return opened;
    return reader.openVideoStream();
}

}  // namespace senki
