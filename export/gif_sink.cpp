#include "export/gif_sink.h"

#include <cmath>
#include <set>
#include <utility>

namespace senki {

namespace {

// Gathers the colours of the pictures it is given.
class ColourCollector : public PictureSink {
public:
    explicit ColourCollector(const std::filesystem::path& output) : output_(output) {}

    Result<> add(const QImage& picture, const PlannedPicture&) override
    {
        for (int y = 0; y < picture.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            QRgb previous = ~0u;  // no colour: the alpha byte is masked off below
            // The map is long runs of one colour: a run costs one look-up.
            for (int x = 0; x < picture.width(); ++x)
                if (const QRgb colour = row[x] & 0xFFFFFFu; colour != previous)
                    colours_.insert(previous = colour);
        }
        if (colours_.size() > kMaxGifColours)
            return fail("Cannot write file \"" + output_.native() +
                        "\": the movie has more colours than a GIF can hold");
        return {};
    }

    std::vector<QRgb> colours() const { return {colours_.begin(), colours_.end()}; }

private:
    const std::filesystem::path& output_;
    std::set<QRgb> colours_;
};

}  // namespace

Result<std::vector<QRgb>> gifPalette(const FramePlan& plan, const FrameComposer& composer,
                                     const std::filesystem::path& output, const ProgressReport& progress)
{
    ColourCollector collector(output);
    if (Result<> sent = sendPictures(plan, composer, collector, progress); !sent)
        return fail(sent.error());
    return collector.colours();
}

GifSink::GifSink(AtomicFile file, int frameRate) : file_(std::move(file)), frameRate_(frameRate)
{
}

Result<std::unique_ptr<GifSink>> GifSink::open(const std::filesystem::path& output, int width, int height,
                                               const std::vector<QRgb>& palette, int frameRate,
                                               const std::string& title)
{
    Result<AtomicFile> file = AtomicFile::create(output);
    if (!file)
        return fail(file.error());
    std::unique_ptr<GifSink> sink(new GifSink(std::move(*file), frameRate));
    Result<std::unique_ptr<GifWriter>> writer = GifWriter::start(sink->file_, width, height, palette, title);
    if (!writer)
        return fail(writer.error());
    sink->writer_ = std::move(*writer);
    return sink;
}

Result<> GifSink::add(const QImage& picture, const PlannedPicture& shown)
{
    // A GIF counts in centiseconds: each picture lasts from its first frame's
    // time to the next picture's, both rounded, so that the times add up.
    const auto centisecond = [this](std::int64_t frame) { return std::llround(frame * 100.0 / frameRate_); };
    return writer_->addPicture(picture, centisecond(shown.firstFrame + shown.frames) - centisecond(shown.firstFrame));
}

Result<MovieSummary> GifSink::finish(const ProgressReport& progress)
{
    if (Result<> finished = writer_->finish(); !finished)
        return fail(finished.error());
    writer_.reset();
    const std::int64_t bytes = fileBytes(file_.temporaryPath());
    if (Result<> committed = file_.commit([&progress] { return progress.finished(); }); !committed)
        return fail(committed.error());
    return MovieSummary{.bytes = bytes};
}

}  // namespace senki
