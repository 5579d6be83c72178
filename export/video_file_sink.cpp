/*
 * Turns a movie request into encoder settings and writes the pictures through a VideoFileWriter
 * into an AtomicFile. open creates the file and then starts the writer over it. add passes each
 * picture with its frame count. end finishes the writer and measures the temporary file, and
 * commit then gives it the output's name. finish runs end and then commit.
 */
#include "export/video_file_sink.h"

#include "export/frame_composer.h"
#include "export/movie_request.h"
#include "map/base_map.h"

#include <utility>

namespace senki {

VideoFileSettings videoSettings(const MovieRequest& request)
{
    VideoFileSettings settings;
    // The picture size for the legend times the whole scale. Codec padding is not applied here,
    // only in movieFrameSize.
    const QSize pictures = pictureSize(request.legend) * request.scale;
    settings.width = pictures.width();
    settings.height = pictures.height();
    settings.rateNum = request.frameRate;
    settings.title = request.title;
    switch (request.format) {
    case MovieFormat::WebM: settings.container = VideoContainer::WebM; break;
    case MovieFormat::Avi:
        // As the viewer's own AVI export: frames of five bits a channel in a
        // stream named "VIDEO".
        settings.container = VideoContainer::Avi;
        settings.options = request.aviCompression;
        settings.streamName = "VIDEO";
        settings.sixteenBitColour = true;
        break;
    // Any other format, including GIF and PNG frames, gets MP4 settings; movieFrameSize still uses
    // them for the size.
    default: settings.container = VideoContainer::Mp4; break;
    }
    return settings;
}

QSize movieFrameSize(const MovieRequest& request)
{
    const VideoFileSettings settings = videoSettings(request);
    const QSize pictures(settings.width, settings.height);
    // GIF and PNG frames pass through no codec, so they keep the unpadded size.
    if (request.format == MovieFormat::Gif || request.format == MovieFormat::PngFrames)
        return pictures;
    const CodecEntry* codec = videoCodecOf(settings);
    // Without a catalogue codec for these settings, the size stays unpadded.
    return codec ? codedFrameSize(*codec, pictures) : pictures;
}

VideoFileSink::VideoFileSink(AtomicFile file) : file_(std::move(file))
{
}

Result<std::unique_ptr<VideoFileSink>> VideoFileSink::open(const std::filesystem::path& output,
                                                           const VideoFileSettings& settings)
{
    Result<AtomicFile> file = AtomicFile::create(output);
    if (!file)
        return fail(file.error());
    // The constructor is private, so the sink is made with new. The file is moved into the sink
    // first, so the writer is started on the sink's own file_ rather than on the moved-from local.
    std::unique_ptr<VideoFileSink> sink(new VideoFileSink(std::move(*file)));
    Result<std::unique_ptr<VideoFileWriter>> writer = VideoFileWriter::start(settings, sink->file_);
    if (!writer)
        return fail(writer.error());
    sink->writer_ = std::move(*writer);
    return sink;
}

Result<> VideoFileSink::add(const QImage& picture, const PlannedPicture& shown)
{
    // Each picture is handed over once, with the number of frames it is shown for.
    return writer_->addPicture(picture, shown.frames);
}

Result<std::int64_t> VideoFileSink::end()
{
    if (Result<> finished = writer_->finish(); !finished)
        return fail(finished.error());
    writer_.reset();  // what a try of a movie of a given size holds while the next is made
    // The size is read from the temporary path, because the output's name is not taken until
    // commit.
    return fileBytes(file_.temporaryPath());
}

Result<> VideoFileSink::commit(const std::function<bool()>& stillWanted)
{
    return file_.commit(stillWanted);
}

Result<MovieSummary> VideoFileSink::finish(const ProgressReport& progress)
{
    const Result<std::int64_t> bytes = end();
    if (!bytes)
        return fail(bytes.error());
    // progress.finished() serves as stillWanted, the last question asked before the rename.
    if (Result<> committed = commit([&progress] { return progress.finished(); }); !committed)
        return fail(committed.error());
    return MovieSummary{.bytes = *bytes};
}

}  // namespace senki
