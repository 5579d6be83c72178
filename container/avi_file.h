#pragma once
// A small AVI file library: creates a movie with one video stream, sets the
// stream's format, appends its samples and, on release, completes the file.
// The files are RIFF AVI with the OpenDML extension (a super index, one
// standard index per RIFF part, further RIFF 'AVIX' parts), so that movies
// past 1 GB and past 4 GB stay readable; the first part also carries the
// classic idx1 index for older players.
//
// Samples are appended through a large buffer with sequential writes; the
// headers and the size fields are patched when a part or the file is
// finished. Memory holds only the index entries of the current part.

#include "base/error.h"
#include "container/injected_faults.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace senki {

struct AviRect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The header from which a stream is created: the fields of the file's
// stream header ('strh') and the stream's name ('strn').
struct StreamHeader {
    std::uint32_t type = 0;     // "vids" for video
    std::uint32_t handler = 0;  // the codec's handler code; 0 for none
    std::uint32_t flags = 0;
    std::uint32_t capabilities = 0;
    std::uint16_t priority = 0;
    std::uint16_t language = 0;
    std::uint32_t scale = 0;  // the rate is rate / scale samples a second
    std::uint32_t rate = 0;
    std::uint32_t start = 0;
    std::uint32_t length = 0;  // in samples
    std::uint32_t initialFrames = 0;
    std::uint32_t suggestedBufferSize = 0;
    std::int32_t quality = 0;  // 0..10000
    std::uint32_t sampleSize = 0;
    AviRect frame;
    std::uint32_t editCount = 0;
    std::uint32_t formatChangeCount = 0;
    char name[64] = {};
};

// Sample flag of a key frame.
inline constexpr std::uint32_t kKeyFrameSample = 0x10;

struct AviFileLayout {
    // Largest size of one RIFF part. Players expect parts of at most 1 GB.
    std::uint64_t riffPartBytes = std::uint64_t(1) << 30;
    // Room reserved in the header for the super index: at most this many parts.
    std::uint32_t maxParts = 256;
};

class AviFile;

// The video stream of a movie being written; owned by its AviFile.
class AviStream {
public:
    // Sets the stream's format (for video a bitmap information header,
    // possibly followed by codec data). Only before the first sample.
    Result<> setFormat(std::int64_t position, const void* format, std::size_t size);
    // Appends one sample at `position`, which must be the next one. After a
    // failure the movie is incomplete and every later write fails.
    Result<> write(std::int64_t position, const void* data, std::uint32_t size, std::uint32_t flags);

private:
    friend class AviFile;
    explicit AviStream(AviFile& file) : file_(file) {}
    AviFile& file_;
};

class AviFile {
public:
    // Starts a movie in the new, empty file open as `fd` (which the movie
    // does not own); `path` names it in messages.
    static Result<std::unique_ptr<AviFile>> create(int fd, const std::filesystem::path& path,
                                                   const AviFileLayout& layout, const InjectedFaults& faults);
    // An unreleased movie is left as it stands, without completing it.
    ~AviFile();
    AviFile(const AviFile&) = delete;
    AviFile& operator=(const AviFile&) = delete;

    // The one video stream; fails when it exists already.
    Result<AviStream*> createStream(const StreamHeader& header);

    // Completes the file: the last part's index, the classic index, the
    // headers and every size field. Succeeds only when every sample and all
    // of this reached the file.
    Result<> release();

private:
    friend class AviStream;
    struct State;
    explicit AviFile(std::unique_ptr<State> state);
    Result<> setFormat(const void* format, std::size_t size);
    Result<> write(std::int64_t position, const void* data, std::uint32_t size, std::uint32_t flags);

    std::unique_ptr<State> state_;
};

}  // namespace senki
