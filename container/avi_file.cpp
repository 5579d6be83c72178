#include "container/avi_file.h"

#include "container/file_sink.h"
#include "container/fourcc.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

namespace senki {

static_assert(std::endian::native == std::endian::little, "chunk headers are stored as they lie in memory");

namespace {

constexpr std::uint32_t kAvifHasIndex = 0x10;
constexpr std::uint32_t kAvifIsInterleaved = 0x100;
constexpr std::uint8_t kIndexOfIndexes = 0;  // an index of indexes
constexpr std::uint8_t kIndexOfChunks = 1;   // an index of chunks
constexpr std::uint32_t kNotKeyFrameBit = 0x80000000u;
constexpr std::size_t kDmlhBytes = 248;
constexpr std::size_t kSuperIndexHeaderBytes = 24;
constexpr std::size_t kStdIndexHeaderBytes = 24;
// Largest sample this library writes; keeps every offset within a part 32-bit.
constexpr std::uint32_t kMaxSampleBytes = 0x7FFF0000u;

// Little-endian byte building with lists whose sizes are filled in at the end.
class Bytes {
public:
    void U8(std::uint8_t v) { data.push_back(v); }
    void U16(std::uint16_t v)
    {
        U8(std::uint8_t(v));
        U8(std::uint8_t(v >> 8));
    }
    void U32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            U8(std::uint8_t(v >> (8 * i)));
    }
    void U64(std::uint64_t v)
    {
        U32(std::uint32_t(v));
        U32(std::uint32_t(v >> 32));
    }
    void Raw(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const std::uint8_t*>(p);
        data.insert(data.end(), b, b + n);
    }
    void Zeros(std::size_t n) { data.insert(data.end(), n, 0); }
    // Starts a chunk (or a list when `listType` is given); returns its mark.
    std::size_t Begin(std::uint32_t id, std::uint32_t listType = 0)
    {
        U32(id);
        const std::size_t mark = data.size();
        U32(0);
        if (listType)
            U32(listType);
        return mark;
    }
    void End(std::size_t mark)
    {
        const std::uint32_t size = std::uint32_t(data.size() - mark - 4);
        for (int i = 0; i < 4; ++i)
            data[mark + i] = std::uint8_t(size >> (8 * i));
        if (size & 1)
            U8(0);
    }
    std::vector<std::uint8_t> data;
};

void PutU32At(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = std::uint8_t(v >> (8 * i));
}

struct ChunkEntry {
    std::uint64_t offset;  // of the chunk header in the file
    std::uint32_t size;    // of the sample
    bool keyFrame;
};

struct PartEntry {  // one entry of the super index
    std::uint64_t indexOffset;
    std::uint32_t indexBytes;
    std::uint32_t frames;
};

}  // namespace

struct AviFile::State {
    State(const std::filesystem::path& p, const AviFileLayout& l, const InjectedFaults& f)
        : path(p), sink(p), layout(l), faults(f)
    {
    }

    // Why the file could not be written, with its name and the system's reason.
    Unexpected WriteFailure() const
    {
        return Fail(FileFailure("Cannot write file", path, sink.ErrorNumber()));
    }

    std::filesystem::path path;
    FileSink sink;
    AviFileLayout layout;
    InjectedFaults faults;

    std::unique_ptr<AviStream> stream;
    StreamHeader info;
    std::vector<std::uint8_t> format;
    std::uint32_t chunkId = FourCC("00db");

    bool headerWritten = false;
    bool released = false;
    std::int64_t samples = 0;
    std::uint32_t largestSample = 0;

    std::uint64_t partStart = 0;       // offset of the current part's 'RIFF'
    std::uint64_t moviListStart = 0;   // offset of its 'LIST' of 'movi'
    std::vector<ChunkEntry> partChunks;
    std::vector<PartEntry> parts;

    std::uint32_t firstPartFrames = 0;
    std::uint32_t firstRiffSize = 0;
    std::uint32_t firstMoviSize = 0;

    std::vector<std::uint8_t> BuildHeader() const;
    void StartFirstPart();
    void StartNextPart();
    void ClosePart();
    std::uint64_t IndexReserve(std::size_t chunks) const;
};

std::vector<std::uint8_t> AviFile::State::BuildHeader() const
{
    const bool hasStream = stream != nullptr;
    const std::uint32_t rate = info.rate ? info.rate : 1;
    const std::uint32_t width = std::uint32_t(info.frame.right - info.frame.left);
    const std::uint32_t height = std::uint32_t(info.frame.bottom - info.frame.top);

    Bytes b;
    const std::size_t riff = b.Begin(FourCC("RIFF"), FourCC("AVI "));
    const std::size_t hdrl = b.Begin(FourCC("LIST"), FourCC("hdrl"));

    const std::size_t avih = b.Begin(FourCC("avih"));
    b.U32(std::uint32_t(std::uint64_t(1000000) * info.scale / rate));  // microseconds a frame
    b.U32(std::uint32_t(std::uint64_t(largestSample) * rate / (info.scale ? info.scale : 1)));
    b.U32(0);                                   // padding granularity
    b.U32(kAvifHasIndex | kAvifIsInterleaved);  // flags
    b.U32(firstPartFrames);                     // frames of the first part
    b.U32(0);                                   // initial frames
    b.U32(hasStream ? 1 : 0);                   // streams
    b.U32(largestSample + 8);                   // suggested buffer size
    b.U32(width);
    b.U32(height);
    b.Zeros(16);  // reserved
    b.End(avih);

    if (hasStream) {
        const std::size_t strl = b.Begin(FourCC("LIST"), FourCC("strl"));
        const std::size_t strh = b.Begin(FourCC("strh"));
        b.U32(info.type);
        b.U32(info.handler);
        b.U32(info.flags);
        b.U16(info.priority);
        b.U16(info.language);
        b.U32(info.initialFrames);
        b.U32(info.scale);
        b.U32(info.rate);
        b.U32(info.start);
        b.U32(std::uint32_t(samples));  // length: every frame of every part
        b.U32(largestSample);           // suggested buffer size
        b.U32(std::uint32_t(info.quality));
        b.U32(info.sampleSize);
        b.U16(std::uint16_t(info.frame.left));
        b.U16(std::uint16_t(info.frame.top));
        b.U16(std::uint16_t(info.frame.right));
        b.U16(std::uint16_t(info.frame.bottom));
        b.End(strh);

        const std::size_t strf = b.Begin(FourCC("strf"));
        b.Raw(format.data(), format.size());
        b.End(strf);

        const std::size_t nameLength = strnlen(info.name, sizeof info.name - 1);
        if (nameLength > 0) {
            const std::size_t strn = b.Begin(FourCC("strn"));
            b.Raw(info.name, nameLength);
            b.U8(0);
            b.End(strn);
        }

        // The super index, with room for layout.maxParts entries.
        const std::size_t indx = b.Begin(FourCC("indx"));
        b.U16(4);  // 32-bit words an entry
        b.U8(0);   // index subtype
        b.U8(kIndexOfIndexes);
        b.U32(std::uint32_t(parts.size()));  // entries in use
        b.U32(chunkId);
        b.Zeros(12);  // reserved
        for (const PartEntry& part : parts) {
            b.U64(part.indexOffset);
            b.U32(part.indexBytes);
            b.U32(part.frames);
        }
        b.Zeros(16 * (layout.maxParts - parts.size()));
        b.End(indx);
        b.End(strl);
    }

    const std::size_t odml = b.Begin(FourCC("LIST"), FourCC("odml"));
    const std::size_t dmlh = b.Begin(FourCC("dmlh"));
    b.U32(std::uint32_t(samples));  // frames of the whole movie
    b.Zeros(kDmlhBytes - 4);
    b.End(dmlh);
    b.End(odml);
    b.End(hdrl);

    b.U32(FourCC("LIST"));
    b.U32(firstMoviSize);
    b.U32(FourCC("movi"));
    PutU32At(b.data, riff, firstRiffSize);
    return std::move(b.data);
}

// The header goes first with its sizes still open; Release writes it again
// complete, at the same length.
void AviFile::State::StartFirstPart()
{
    const std::vector<std::uint8_t> header = BuildHeader();
    sink.Append(header.data(), header.size());
    headerWritten = true;
    partStart = 0;
    moviListStart = header.size() - 12;
}

void AviFile::State::StartNextPart()
{
    partStart = sink.Position();
    moviListStart = partStart + 12;
    Bytes b;
    b.U32(FourCC("RIFF"));
    b.U32(0);
    b.U32(FourCC("AVIX"));
    b.U32(FourCC("LIST"));
    b.U32(0);
    b.U32(FourCC("movi"));
    sink.Append(b.data.data(), b.data.size());
}

// What closing the current part will add if it holds `chunks` samples: its
// standard index and, for the first part, the classic index.
std::uint64_t AviFile::State::IndexReserve(std::size_t chunks) const
{
    std::uint64_t bytes = 8 + kStdIndexHeaderBytes + 8 * std::uint64_t(chunks);
    if (parts.empty())
        bytes += 8 + 16 * std::uint64_t(chunks);
    return bytes;
}

void AviFile::State::ClosePart()
{
    const bool first = parts.empty();
    const std::uint32_t frames = std::uint32_t(partChunks.size());
    if (frames > 0) {
        // The standard index of the part, inside its movi list. Offsets count
        // from the part's start to each sample's data.
        Bytes ix;
        const std::size_t chunk = ix.Begin(FourCC("ix00"));
        ix.U16(2);  // 32-bit words an entry
        ix.U8(0);   // index subtype
        ix.U8(kIndexOfChunks);
        ix.U32(frames);
        ix.U32(chunkId);
        ix.U64(partStart);  // base offset
        ix.U32(0);
        for (const ChunkEntry& entry : partChunks) {
            ix.U32(std::uint32_t(entry.offset + 8 - partStart));
            ix.U32(entry.size | (entry.keyFrame ? 0 : kNotKeyFrameBit));
        }
        ix.End(chunk);
        parts.push_back({sink.Position(), std::uint32_t(ix.data.size()), frames});
        sink.Append(ix.data.data(), ix.data.size());
    }
    const std::uint32_t moviSize = std::uint32_t(sink.Position() - moviListStart - 8);

    if (first) {
        // The classic index: offsets count from the 'movi' code.
        Bytes idx;
        const std::size_t chunk = idx.Begin(FourCC("idx1"));
        for (const ChunkEntry& entry : partChunks) {
            idx.U32(chunkId);
            idx.U32(entry.keyFrame ? kKeyFrameSample : 0);
            idx.U32(std::uint32_t(entry.offset - (moviListStart + 8)));
            idx.U32(entry.size);
        }
        idx.End(chunk);
        sink.Append(idx.data.data(), idx.data.size());
        firstPartFrames = frames;
        firstMoviSize = moviSize;
        firstRiffSize = std::uint32_t(sink.Position() - 8);
    } else {
        const std::uint32_t riffSize = std::uint32_t(sink.Position() - partStart - 8);
        std::uint8_t size[4];
        for (int i = 0; i < 4; ++i)
            size[i] = std::uint8_t(riffSize >> (8 * i));
        sink.Patch(partStart + 4, size, 4);
        for (int i = 0; i < 4; ++i)
            size[i] = std::uint8_t(moviSize >> (8 * i));
        sink.Patch(moviListStart + 4, size, 4);
    }
    partChunks.clear();
}

AviFile::AviFile(std::unique_ptr<State> state) : state_(std::move(state)) {}

AviFile::~AviFile() = default;

Result<std::unique_ptr<AviFile>> AviFile::Create(const std::filesystem::path& path, const AviFileLayout& layout,
                                                 const InjectedFaults& faults)
{
    if (faults.createFile)
        return Fail(FileFailure("Cannot create file", path, EACCES));
    if (path.empty() || layout.maxParts == 0)
        return Fail("Cannot create a movie without a file name");
    auto state = std::make_unique<State>(path, layout, faults);
    if (state->sink.Failed())
        return Fail(FileFailure("Cannot create file", path, state->sink.ErrorNumber()));
    return std::unique_ptr<AviFile>(new AviFile(std::move(state)));
}

Result<AviStream*> AviFile::CreateStream(const StreamHeader& header)
{
    State& s = *state_;
    if (s.faults.createStream)
        return Fail("Cannot create the video stream: refused on purpose");
    if (s.stream || s.released)
        return Fail("Cannot create the video stream: the movie has one already");
    s.info = header;
    s.stream.reset(new AviStream(*this));
    return s.stream.get();
}

Result<> AviFile::SetFormat(const void* format, std::size_t size)
{
    State& s = *state_;
    if (s.faults.setFormat)
        return Fail("Cannot set the stream format: refused on purpose");
    if (s.headerWritten || s.released || size > 0xFFFF)
        return Fail("Cannot set the stream format after the first frame, or one of over 64 KB");
    const auto* bytes = static_cast<const std::uint8_t*>(format);
    s.format.assign(bytes, bytes + size);
    // Uncompressed frames are 'db' chunks, compressed ones 'dc'.
    std::uint32_t compression = 0;
    if (size >= 20)
        std::memcpy(&compression, bytes + 16, 4);
    s.chunkId = compression == 0 ? FourCC("00db") : FourCC("00dc");
    return {};
}

Result<> AviFile::Write(std::int64_t position, const void* data, std::uint32_t size, std::uint32_t flags)
{
    State& s = *state_;
    if (s.released)
        return Fail("Cannot write a frame into a finished movie");
    if (s.sink.Failed())
        return s.WriteFailure();
    if (position == s.faults.failWriteAt) {
        s.sink.MarkFailed(EIO);
        return s.WriteFailure();
    }
    if (position != s.samples || size > kMaxSampleBytes || position >= 0xFFFFFFFF) {
        s.sink.MarkFailed(EINVAL);
        return Fail("Cannot write frame " + std::to_string(position) + ": out of order or too large");
    }
    if (!s.headerWritten)
        s.StartFirstPart();

    const std::uint64_t chunkBytes = 8 + std::uint64_t(size) + (size & 1);
    const std::uint64_t partBytesAfter =
        s.sink.Position() - s.partStart + chunkBytes + s.IndexReserve(s.partChunks.size() + 1);
    if (!s.partChunks.empty() && partBytesAfter > s.layout.riffPartBytes) {
        if (s.parts.size() + 1 >= s.layout.maxParts) {  // no room left in the super index
            s.sink.MarkFailed(EFBIG);
            return s.WriteFailure();
        }
        s.ClosePart();
        s.StartNextPart();
    }

    const std::uint64_t offset = s.sink.Position();
    std::uint32_t head[2] = {s.chunkId, size};
    s.sink.Append(head, sizeof head);
    s.sink.Append(data, size);
    if (size & 1) {
        const std::uint8_t pad = 0;
        s.sink.Append(&pad, 1);
    }
    if (s.sink.Failed())
        return s.WriteFailure();
    s.partChunks.push_back({offset, size, (flags & kKeyFrameSample) != 0});
    ++s.samples;
    s.largestSample = std::max(s.largestSample, size);
    return {};
}

Result<> AviFile::Release()
{
    State& s = *state_;
    if (s.released)
        return Fail("The movie was finished already");
    s.released = true;
    if (!s.headerWritten)
        s.StartFirstPart();
    s.ClosePart();
    const std::vector<std::uint8_t> header = s.BuildHeader();
    s.sink.Patch(0, header.data(), header.size());
    if (s.faults.finishFile)
        s.sink.MarkFailed(EIO);
    if (!s.sink.Close())
        return s.WriteFailure();
    return {};
}

Result<> AviStream::SetFormat(std::int64_t position, const void* format, std::size_t size)
{
    if (position != 0)
        return Fail("Cannot set the stream format after the first frame");
    return file_.SetFormat(format, size);
}

Result<> AviStream::Write(std::int64_t position, const void* data, std::uint32_t size, std::uint32_t flags)
{
    return file_.Write(position, data, size, flags);
}

}  // namespace senki
