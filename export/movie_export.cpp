#include "export/shared_movie.h"

#include "base/atomic_file.h"
#include "base/stop_signals.h"
#include "codec/gif_writer.h"
#include "codec/video_file_writer.h"
#include "export/frame_composer.h"
#include "history/history_store.h"
#include "map/base_map.h"
#include "map/territory_painter.h"
#include "movie/movie_writer.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace senki {

namespace {

// Reports the frames done over the whole movie, or over a share of it when
// the movie is encoded more than once. 100 is kept for the finished movie,
// just before it takes its name (stillWanted).
class FrameProgress {
public:
    FrameProgress(const ProgressCallback& callback, std::int64_t frames, int share = 0, int shares = 1)
        : callback_(callback),
          total_(frames * shares),
          offset_(frames * share)
    {
    }
    bool at(std::int64_t frames) const
    {
        return !callback_ || callback_(int(std::min<std::int64_t>(99, (offset_ + frames) * 100 / total_)));
    }
    // Asked last, once the movie is whole: false leaves nothing behind.
    bool stillWanted() const { return !callback_ || callback_(100); }

private:
    const ProgressCallback& callback_;
    std::int64_t total_;
    std::int64_t offset_;
};

std::int64_t fileSize(const std::filesystem::path& path)
{
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? 0 : std::int64_t(size);
}

// The frames that record `record` fills: its share of the pace, and the hold
// after the last one.
std::int64_t framesOf(const MovieRequest& request, std::int32_t record)
{
    return request.framesPerRecord + (record == request.last ? holdFrames(request) : 0);
}

// Calls `add` with each record's picture and its frames, in order; false
// from the progress stops it.
template <typename Add>
Result<std::int64_t> forEachPicture(const FrameComposer& composer, const MovieRequest& request,
                                    const FrameProgress& progress, Add&& add)
{
    std::int64_t done = 0;
    for (std::int32_t record = request.first; record <= request.last; ++record) {
        const std::int64_t frames = framesOf(request, record);
        if (Result<> added = add(composer.compose(record), frames); !added)
            return fail(added.error());
        done += frames;
        if (!progress.at(done))
            return cancelledError();
    }
    return done;
}

// A movie encoded into its new file, not yet under its name.
struct Encoded {
    AtomicFile file;
    MovieSummary summary;
};

Result<Encoded> encodeVideoFile(const FrameComposer& composer, const MovieRequest& request,
                                const VideoFileSettings& settings, const FrameProgress& progress)
{
    Result<AtomicFile> file = AtomicFile::create(request.output);
    if (!file)
        return fail(file.error());
    Result<std::unique_ptr<VideoFileWriter>> writer = VideoFileWriter::start(settings, *file);
    if (!writer)
        return fail(writer.error());
    const Result<std::int64_t> frames =
        forEachPicture(composer, request, progress,
                       [&](const QImage& picture, std::int64_t n) { return (*writer)->addPicture(picture, n); });
    if (!frames)
        return fail(frames.error());
    if (Result<> finished = (*writer)->finish(); !finished)
        return fail(finished.error());
    const std::int64_t bytes = fileSize(file->temporaryPath());
    return Encoded{std::move(*file), MovieSummary{*frames, bytes}};
}

Result<MovieSummary> commit(Result<Encoded> encoded, const FrameProgress& progress)
{
    if (!encoded)
        return fail(encoded.error());
    if (Result<> committed = encoded->file.commit([&progress] { return progress.stillWanted(); }); !committed)
        return fail(committed.error());
    return encoded->summary;
}

VideoFileSettings videoSettings(const MovieRequest& request)
{
    VideoFileSettings settings;
    settings.width = kMapWidth * request.scale;
    settings.height = kMapHeight * request.scale;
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
    default: settings.container = VideoContainer::Mp4; break;
    }
    return settings;
}

// MP4 or WebM within a size: a data rate computed from the length, then
// corrected by what the tries came to (the size follows the rate on a curve
// that is close to a power law, so the next rate is found on the line
// through the last two tries in logarithms), until the movie fits within 3 %
// below the target. The best movie that fits is kept; a target above what
// the best quality needs gives that quality.
Result<MovieSummary> encodeToSize(const FrameComposer& composer, const MovieRequest& request,
                                  const ProgressCallback& callback)
{
    constexpr int kTries = 6;
    constexpr double kAim = 0.985;  // the middle of the 3 % below the target
    const double target = double(request.maxBytes);
    const double aim = std::log(target * kAim);
    struct Try {
        double logRate;
        double logBytes;
    };
    std::optional<Try> previous;
    std::optional<Encoded> best;
    double rate = target * kAim / durationSeconds(request);
    for (int attempt = 0; attempt < kTries; ++attempt) {
        VideoFileSettings settings = videoSettings(request);
        settings.options.bytesPerSecond = std::int32_t(std::clamp(rate, 1.0, 2e9));
        Result<Encoded> made = encodeVideoFile(composer, request, settings,
                                               FrameProgress(callback, totalFrames(request), attempt, kTries));
        if (!made)
            return fail(made.error());
        const double bytes = double(made->summary.bytes);
        if (bytes <= target && (!best || bytes > double(best->summary.bytes)))
            best = std::move(*made);
        if (best && double(best->summary.bytes) >= target * 0.97)
            break;
        const Try now{std::log(rate), std::log(bytes)};
        double slope = 1;  // until two tries tell better
        if (previous && std::abs(now.logRate - previous->logRate) > 1e-6)
            slope = std::clamp((now.logBytes - previous->logBytes) / (now.logRate - previous->logRate), 0.05, 2.0);
        const double next = std::exp(now.logRate + (aim - now.logBytes) / slope);
        if (bytes < target * 0.97 && next <= rate * 1.01)
            break;  // the codec spends no more however much it is given
        previous = now;
        rate = next;
    }
    if (!best)
        return fail("Cannot write file \"" + request.output.native() + "\": the movie could not be made to fit in " +
                    std::to_string(request.maxBytes) + " bytes");
    return commit(std::move(*best), FrameProgress(callback, totalFrames(request)));
}

// Every colour of the movie's pictures, found by painting each record once.
Result<std::vector<QRgb>> movieColours(const FrameComposer& composer, const MovieRequest& request,
                                       const FrameProgress& progress)
{
    std::set<QRgb> colours;
    const Result<std::int64_t> painted =
        forEachPicture(composer, request, progress, [&](const QImage& picture, std::int64_t) -> Result<> {
            for (int y = 0; y < picture.height(); ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
                QRgb previous = ~0u;  // no colour: the alpha byte is masked off below
                // The map is long runs of one colour: a run costs one look-up.
                for (int x = 0; x < picture.width(); ++x)
                    if (const QRgb colour = row[x] & 0xFFFFFFu; colour != previous)
                        colours.insert(previous = colour);
            }
            if (colours.size() > kMaxGifColours)
                return fail("Cannot write file \"" + request.output.native() +
                            "\": the movie has more colours than a GIF can hold");
            return {};
        });
    if (!painted)
        return fail(painted.error());
    return std::vector<QRgb>(colours.begin(), colours.end());
}

// Two passes over the records, each half of the progress: the palette, then the pictures.
Result<MovieSummary> encodeGif(const HistoryStore& history, const TerritoryPainter& painter,
                               const FrameComposer& composer, const MovieRequest& request,
                               const ProgressCallback& callback)
{
    // The palette comes from the pictures at their own size: scaling adds no colour.
    FrameComposer unscaled(history, painter, 1, QString::fromStdString(request.title));
    Result<std::vector<QRgb>> palette =
        movieColours(unscaled, request, FrameProgress(callback, totalFrames(request), 0, 2));
    if (!palette)
        return fail(palette.error());
    const FrameProgress pictures(callback, totalFrames(request), 1, 2);
    Result<AtomicFile> file = AtomicFile::create(request.output);
    if (!file)
        return fail(file.error());
    Result<std::unique_ptr<GifWriter>> writer =
        GifWriter::start(*file, kMapWidth * request.scale, kMapHeight * request.scale, *palette, request.title);
    if (!writer)
        return fail(writer.error());
    // A GIF counts in centiseconds: each picture lasts from its first frame's
    // time to the next picture's, both rounded, so that the times add up.
    std::int64_t frame = 0;
    const auto centisecond = [&](std::int64_t at) { return std::llround(at * 100.0 / request.frameRate); };
    const Result<std::int64_t> frames =
        forEachPicture(composer, request, pictures, [&](const QImage& picture, std::int64_t n) {
            const std::int64_t duration = centisecond(frame + n) - centisecond(frame);
            frame += n;
            return (*writer)->addPicture(picture, duration);
        });
    if (!frames)
        return fail(frames.error());
    if (Result<> finished = (*writer)->finish(); !finished)
        return fail(finished.error());
    writer->reset();
    const std::int64_t bytes = fileSize(file->temporaryPath());
    if (Result<> committed = file->commit([&pictures] { return pictures.stillWanted(); }); !committed)
        return fail(committed.error());
    return MovieSummary{*frames, bytes};
}

Result<MovieSummary> writePngFrames(const FrameComposer& composer, const MovieRequest& request,
                                    const FrameProgress& progress)
{
    // Every frame is written under a name of its own first; they all take
    // their names at the end, so that a failure replaces no earlier frame.
    std::vector<AtomicFile> files;
    std::int64_t bytes = 0;
    const Result<std::int64_t> frames =
        forEachPicture(composer, request, progress, [&](const QImage& picture, std::int64_t n) -> Result<> {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            QImage titled = picture;
            if (!request.title.empty())
                titled.setText(QStringLiteral("Title"), QString::fromStdString(request.title));
            if (!titled.save(&buffer, "PNG"))
                return fail("Cannot write file \"" + request.output.native() + "\": a frame cannot be encoded as PNG");
            for (std::int64_t i = 0; i < n; ++i) {
                Result<AtomicFile> file = AtomicFile::create(pngFramePath(request.output, std::int64_t(files.size())));
                if (!file)
                    return fail(file.error());
                if (Result<> written = file->write(png.constData(), std::size_t(png.size())); !written)
                    return written;
                if (Result<> closed = file->close(); !closed)
                    return closed;
                files.push_back(std::move(*file));
                bytes += png.size();
            }
            return {};
        });
    if (!frames)
        return fail(frames.error());
    // The frames of an earlier, longer export, numbered on from the new
    // ones without a gap, go when the new ones take their names, in the
    // same step. A file of the pattern's form beyond a gap is not an earlier
    // frame of ours and stays.
    std::map<std::int64_t, std::filesystem::path> following;
    for (ExistingFrame& frame : existingFrames(request.output)) {
        std::error_code error;
        const auto type = std::filesystem::symlink_status(frame.path, error).type();
        const bool file = type == std::filesystem::file_type::regular || type == std::filesystem::file_type::symlink;
        if (frame.index >= *frames && file)
            following.emplace(frame.index, std::move(frame.path));
    }
    std::vector<std::filesystem::path> earlier;
    for (auto frame = following.find(*frames);
         frame != following.end() && frame->first == *frames + std::int64_t(earlier.size()); ++frame)
        earlier.push_back(frame->second);
    const HeldStopSignals held;
    if (!progress.stillWanted())
        return cancelledError();
    for (AtomicFile& file : files)
        if (Result<> committed = file.commit(); !committed)
            return fail(committed.error());
    for (const std::filesystem::path& frame : earlier)
        if (::unlink(frame.c_str()) != 0)
            return fail(fileFailure("Cannot remove the earlier frame", frame, errno));
    return MovieSummary{*frames, bytes, std::int64_t(earlier.size())};
}

Result<MovieSummary> writeFullFrameAvi(const FrameComposer& composer, const MovieRequest& request,
                                       const FrameProgress& progress)
{
    MovieWriter writer;
    writer.setFileName(request.output);
    writer.setWidth(std::uint16_t(kMapWidth * request.scale));
    writer.setHeight(std::uint16_t(kMapHeight * request.scale));
    writer.setFrameRate(request.frameRate);
    // The writer's failures lead with the window's texts; here only their causes count.
    if (Result<> opened = writer.open(); !opened)
        return fail(causeOf(opened.error()));
    const Result<std::int64_t> frames =
        forEachPicture(composer, request, progress, [&](const QImage& picture, std::int64_t n) -> Result<> {
            for (std::int64_t i = 0; i < n; ++i)
                if (Result<> added = writer.addFrame(picture); !added)
                    return added;
            return {};
        });
    if (!frames) {
        if (frames.error().cancelled) {
            writer.discard();
            return fail(frames.error());
        }
        const Result<> closed = writer.close();  // after a failed frame: removes the movie
        return fail(closed ? frames.error() : causeOf(closed.error()));
    }
    if (Result<> closed = writer.close([&progress] { return progress.stillWanted(); }); !closed)
        return fail(causeOf(closed.error()));
    return MovieSummary{*frames, fileSize(request.output)};
}

}  // namespace

Result<MovieSummary> exportMovie(const HistoryStore& history, const TerritoryPainter& painter,
                                 const MovieRequest& request, const ProgressCallback& progress)
{
    if (Result<> checked = checkMovieRequest(request, history); !checked)
        return fail(checked.error());
    if (Result<> checked = checkMovieOutput(request); !checked)
        return fail(checked.error());
    FrameComposer composer(history, painter, request.scale, QString::fromStdString(request.title));
    const FrameProgress frames(progress, totalFrames(request));
    switch (request.format) {
    case MovieFormat::Gif: return encodeGif(history, painter, composer, request, progress);
    case MovieFormat::PngFrames: return writePngFrames(composer, request, frames);
    case MovieFormat::Avi:
        if (request.aviCompression.codec == kFullFramesHandler)
            return writeFullFrameAvi(composer, request, frames);
        return commit(encodeVideoFile(composer, request, videoSettings(request), frames), frames);
    case MovieFormat::Mp4:
    case MovieFormat::WebM:
        if (request.maxBytes > 0)
            return encodeToSize(composer, request, progress);
        return commit(encodeVideoFile(composer, request, videoSettings(request), frames), frames);
    }
    return fail("unknown movie format");
}

}  // namespace senki
