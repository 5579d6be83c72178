#pragma once
// Turns a sequence of pictures into an AVI movie with one video stream named
// "VIDEO". Set the file name and the frame geometry, open, addFrame once per
// frame, then close. The frames are stored uncompressed at 16 or 24 bits.

#include "base/atomic_file.h"
#include "base/error.h"
#include "container/avi_file.h"
#include "container/bitmap_info.h"
#include "container/injected_faults.h"

#include <QImage>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace senki {

// The texts of the writer's failures, shown to the user as they are.
inline constexpr const char* kCannotCreateMovie = "ＡＶＩファイルを作成できませんでした.";
inline constexpr const char* kCannotCreateStream = "映像ストリームを作成できませんでした.";
// %1 is the movie's file name.
inline constexpr const char* kMovieIncomplete =
    "ＡＶＩファイル %1 の書き込みに失敗しました. 完成していないため削除しました.";

class AviWriter {
public:
    AviWriter();
    ~AviWriter();
    AviWriter(const AviWriter&) = delete;
    AviWriter& operator=(const AviWriter&) = delete;

    const std::filesystem::path& fileName() const { return fileName_; }
    void setFileName(const std::filesystem::path& value) { fileName_ = value; }
    std::uint16_t width() const { return width_; }
    void setWidth(std::uint16_t value) { width_ = value; }
    std::uint16_t height() const { return height_; }
    void setHeight(std::uint16_t value) { height_ = value; }
    std::int32_t frameRate() const { return frameRate_; }
    void setFrameRate(std::int32_t value);  // clamped to 1..30
    std::uint16_t bitDepth() const { return bitDepth_; }
    void setBitDepth(int value);  // only the low 8 bits count; 16 and 24 stay, anything else becomes 16

    // Starts the movie and its video stream. The movie is written beside
    // its name and takes it only when it is finished, so a file of that name
    // stays as it was until then; the folder must exist.
    Result<> open();
    // Writes `picture`, stretched to width × height, as the next frame. A
    // null picture writes nothing. After a failed frame the movie is
    // incomplete: close then removes it.
    Result<> addFrame(const QImage& picture);
    // Finishes the movie and puts it under its name. A movie whose frames
    // could not all be written is removed and reported, never left as if it
    // were finished. `stillWanted` is asked just before the movie takes its
    // name, as AtomicFile::commit asks it: false removes the movie and gives
    // the cancelled error.
    Result<> close(const std::function<bool()>& stillWanted = {});
    // Drops the movie: nothing is left of it.
    void discard();
    bool isOpen() const { return movieFile_ != nullptr; }

    // What open() set up, and the frames written so far.
    const BitmapInfo& frameFormat() const { return frameFormat_; }
    std::int64_t frameBytes() const { return frameBytes_; }
    const StreamHeader& header() const { return header_; }
    std::int64_t frameCount() const { return header_.length; }

    // The RIFF part size and index room of the files written (tests use small parts).
    void setFileLayout(const AviFileLayout& layout) { layout_ = layout; }
    // Makes steps fail on purpose (tests).
    void setInjectedFaults(const InjectedFaults& faults) { faults_ = faults; }

private:
    void release();

    std::filesystem::path fileName_;
    std::uint16_t width_ = 320;
    std::uint16_t height_ = 240;
    std::int32_t frameRate_ = 30;
    std::uint16_t bitDepth_ = 16;

    std::optional<AtomicFile> file_;
    std::unique_ptr<AviFile> movieFile_;
    AviStream* movieStream_ = nullptr;  // owned by movieFile_
    StreamHeader header_;               // its length counts the frames written
    BitmapInfo frameFormat_;
    // One frame in the format of frameFormat_, kept for the whole movie so
    // that no frame allocates.
    std::vector<std::uint8_t> frameBuffer_;
    std::int64_t frameBytes_ = 0;
    qint64 convertedPicture_ = 0;  // cache key of the picture now in frameBuffer_; 0 for none
    std::optional<Error> writeFailure_;
    AviFileLayout layout_;
    InjectedFaults faults_;
};

}  // namespace senki
