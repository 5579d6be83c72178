#pragma once
// Writes an animated GIF: every picture drawn with one palette made for the
// movie, so that its colours come out exact, shown for its own number of
// centiseconds, looping for ever, with the movie's title as a comment.

#include "base/atomic_file.h"
#include "base/error.h"
#include "codec/ffmpeg_handles.h"
#include "codec/file_output.h"

#include <QImage>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct AVStream;

namespace senki {

// One palette entry is kept free, so that the encoder can mark the pixels
// that did not change since the previous picture as transparent.
inline constexpr std::size_t kMaxGifColours = 255;

class GifWriter {
public:
    // Starts the GIF in `file`, which must stay open as long as the writer;
    // failures name its target. `palette` holds every colour the pictures
    // use (at most kMaxGifColours).
    static Result<std::unique_ptr<GifWriter>> start(AtomicFile& file, int width, int height,
                                                    const std::vector<QRgb>& palette, const std::string& title);
    ~GifWriter();

    // Adds `picture` (of the GIF's size), shown for `centiseconds`.
    Result<> addPicture(const QImage& picture, std::int64_t centiseconds);
    // Finishes the file.
    Result<> finish();

private:
    GifWriter() = default;
    // The palette index of every pixel; fails on a colour not in the palette.
    Result<> index(const QImage& picture);

    AtomicFile* file_ = nullptr;
    std::filesystem::path path_;
    std::string title_;
    std::vector<std::uint32_t> palette_;  // AVPALETTE_COUNT entries, as FFmpeg keeps a palette
    std::unordered_map<QRgb, std::uint8_t> indexOf_;
    FileOutput output_;
    ffmpeg::CodecContextPtr encoder_;
    AVStream* stream_ = nullptr;
    ffmpeg::FramePtr frame_;
    std::int64_t nextPts_ = 0;  // in centiseconds
    std::int64_t lastDuration_ = 0;
    bool headerWritten_ = false;
    bool trailerWritten_ = false;
};

}  // namespace senki
