/*
 * Turns an opened movie into an AVI file. It first builds writer settings from the options' codec
 * and the source's frame size, frame rate and stream title. It then pulls decoded frames from the
 * reader and pushes each one into a VideoFileWriter, asking the progress report before each frame.
 * After the last frame it flushes the writer and reports completion, and the result is the number
 * of frames the writer counted.
 */
#include "codec/movie_transcoder.h"

#include "codec/codec_catalog.h"
#include "codec/movie_reader.h"
#include "codec/video_file_writer.h"
#include "container/fourcc.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
}

namespace senki {

Result<std::int64_t> transcodeMovie(MovieReader& source, AtomicFile& output, const CompressionOptions& options,
                                    const ProgressCallback& progress)
{
    const CodecEntry* codec = findCodec(options.codec);
    if (!codec)
        return fail("unknown codec " + fourccText(options.codec));
    // A catalogue entry without an encoder is full frames, which cannot be compressed.
    if (!codec->encoder)
        return fail("full frames are not a compression");
    VideoFileSettings settings;
    settings.container = VideoContainer::Avi;
    settings.options = options;
    settings.width = source.width();
    settings.height = source.height();
    if (!source.frameRate(settings.rateNum, settings.rateDen))
        return fail("the movie has no frame rate");
    // When the source stream has a title, the new stream takes it as its name.
    if (const AVDictionaryEntry* name = av_dict_get(source.stream()->metadata, "title", nullptr, 0))
        settings.streamName = name->value;

    Result<std::unique_ptr<VideoFileWriter>> writer = VideoFileWriter::start(settings, output);
    if (!writer)
        return fail(writer.error());
    ffmpeg::FramePtr frame(av_frame_alloc());
    if (!frame)
        return ffmpeg::failure("cannot read the movie", AVERROR(ENOMEM));

    // Asked before each frame, and with 100 once the movie is finished.
    const ProgressReport report(progress, source.frameCount());
    for (;;) {
        const Result<bool> read = source.readFrame(frame.get());
        if (!read)
            return fail(read.error());
        if (!*read)
            break;
        // The position reported is the count written so far, so it is 0 before the first frame.
        if (!report.at((*writer)->framesWritten()))
            return cancelledError();
        if (Result<> added = (*writer)->addFrame(frame.get()); !added)
            return fail(added.error());
    }
    // The writer is finished before completion is reported, so a stop asked for at 100 still
    // leaves a complete file.
    if (Result<> finished = (*writer)->finish(); !finished)
        return fail(finished.error());
    if (!report.finished())
        return cancelledError();
    return (*writer)->framesWritten();
}

}  // namespace senki
