/*
 * Drains the packets an encoder has ready into a callback, and unreferences each one after use so
 * that the same packet can be reused.
 */
#include "codec/encoder_packets.h"

#include "codec/ffmpeg_handles.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace senki {

Result<> takePackets(AVCodecContext* encoder, AVPacket* packet, const std::function<Result<>(AVPacket*)>& take)
{
    for (;;) {
        const int received = avcodec_receive_packet(encoder, packet);
        // EAGAIN means the encoder needs more input and EOF means a flushed encoder is empty;
        // neither is a failure.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return {};
        if (received < 0)
            return ffmpeg::failure("cannot encode a frame", received);
        const Result<> taken = take(packet);
        av_packet_unref(packet);
        if (!taken)
            return taken;
    }
}

}  // namespace senki
