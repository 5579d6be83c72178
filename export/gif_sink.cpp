#include "export/gif_sink.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace senki {

namespace {

// Gathers the colours of the pictures it is given.
class ColourCollector : public PictureSink {
public:
    explicit ColourCollector(const std::filesystem::path& output) : output_(output), seen_(kColourCount) {}

    Result<> add(const QImage& picture, const PlannedPicture&) override
    {
        for (int y = 0; y < picture.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0, width = picture.width(); x < width; ++x) {
                // One bit a colour: the textured sea changes colour at nearly every pixel.
                const QRgb colour = row[x] & 0xFFFFFFu;
                if (!seen_[colour]) {
                    seen_[colour] = true;
                    colours_.push_back(colour);
                }
            }
        }
        if (colours_.size() > kMaxGifColours)
            return fail("Cannot write file \"" + output_.native() +
                        "\": the movie has more colours than a GIF can hold");
        return {};
    }

    // In the order of their values.
    std::vector<QRgb> colours() const
    {
        std::vector<QRgb> sorted = colours_;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

private:
    static constexpr std::size_t kColourCount = std::size_t(1) << 24;
    const std::filesystem::path& output_;
    std::vector<bool> seen_;
    std::vector<QRgb> colours_;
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

std::int64_t gifCentiseconds(const PlannedPicture& shown, int frameRate)
{
    // A GIF counts in hundredths: each picture lasts from its first frame's
    // time to the next picture's, both rounded, so that the times add up.
    const auto centisecond = [frameRate](std::int64_t frame) { return std::llround(frame * 100.0 / frameRate); };
    return centisecond(shown.firstFrame + shown.frames) - centisecond(shown.firstFrame);
}

GifSink::GifSink(AtomicFile file, int frameRate) : file_(std::move(file)), frameRate_(frameRate)
{
}

Result<std::unique_ptr<GifSink>> GifSink::open(const std::filesystem::path& output, int width, int height, int scale,
                                               const std::vector<QRgb>& palette, int frameRate,
                                               const std::string& title)
{
    Result<AtomicFile> file = AtomicFile::create(output);
    if (!file)
        return fail(file.error());
    std::unique_ptr<GifSink> sink(new GifSink(std::move(*file), frameRate));
    Result<std::unique_ptr<GifWriter>> writer = GifWriter::start(sink->file_, width, height, scale, palette, title);
    if (!writer)
        return fail(writer.error());
    sink->writer_ = std::move(*writer);
    return sink;
}

Result<> GifSink::add(const QImage& picture, const PlannedPicture& shown)
{
    return writer_->addPicture(picture, gifCentiseconds(shown, frameRate_));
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
