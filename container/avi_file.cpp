/*
 * Writes a one-stream OpenDML AVI through a FileSink. AviFile::State holds the stream's header and
 * format, the running counts and the index entries of the open RIFF part. The first write, or
 * release, puts out the full header with zero sizes. Each write appends one chunk; when the part
 * would grow past layout.riffPartBytes, closePart writes the part's ix00 (and idx1 for the first
 * part) and startNextPart opens an 'AVIX' part. Release closes the last part and writes the header
 * again over the first copy, which works because its length depends only on the format, the name
 * and layout.maxParts.
 */
#include "container/avi_file.h"

#include "container/file_sink.h"
#include "container/fourcc.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

namespace senki {

// write appends each two-word chunk header straight from a uint32_t array, so it is little-endian
// only on such a host.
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
    void u8(std::uint8_t v) { data.push_back(v); }
    void u16(std::uint16_t v)
    {
        u8(std::uint8_t(v));
        u8(std::uint8_t(v >> 8));
    }
    void u32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            u8(std::uint8_t(v >> (8 * i)));
    }
    void u64(std::uint64_t v)
    {
        u32(std::uint32_t(v));
        u32(std::uint32_t(v >> 32));
    }
    void raw(const void* p, std::size_t n)
    {
        const auto* b = static_cast<const std::uint8_t*>(p);
        data.insert(data.end(), b, b + n);
    }
    void zeros(std::size_t n) { data.insert(data.end(), n, 0); }
    // Starts a chunk (or a list when `listType` is given); returns its mark.
    std::size_t begin(std::uint32_t id, std::uint32_t listType = 0)
    {
        u32(id);
        // The mark is the offset of the size field, which end fills in later.
        const std::size_t mark = data.size();
        u32(0);
        if (listType)
            u32(listType);
        return mark;
    }
    // Stores the byte count from just after the size field to the end, so a list's type code
    // counts. An odd size gets one pad byte that the size leaves out. Example: 'strn' holding
    // "cam" and its zero has size 4; with five bytes the size is 5 and a sixth, zero byte follows.
    void end(std::size_t mark)
    {
        const std::uint32_t size = std::uint32_t(data.size() - mark - 4);
        for (int i = 0; i < 4; ++i)
            data[mark + i] = std::uint8_t(size >> (8 * i));
        if (size & 1)
            u8(0);
    }
    std::vector<std::uint8_t> data;
};

// buildHeader uses this for the 'RIFF' size, which spans the whole first part rather than the
// header alone, so Bytes::end cannot close it.
void putU32At(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = std::uint8_t(v >> (8 * i));
}

// One sample of the open part, kept until closePart turns the list into index entries.
struct ChunkEntry {
    std::uint64_t offset;  // of the chunk header in the file
    std::uint32_t size;    // of the sample
    bool keyFrame;
};

// Each closed part that held samples adds one entry; buildHeader writes these into 'indx'.
struct PartEntry {  // one entry of the super index
    std::uint64_t indexOffset;
    std::uint32_t indexBytes;
    std::uint32_t frames;
};

}  // namespace

struct AviFile::State {
    State(int fd, const std::filesystem::path& p, const AviFileLayout& l, const InjectedFaults& f)
        : path(p),
          sink(fd),
          layout(l),
          faults(f)
    {
    }

    Unexpected writeFailure() const { return fail(fileFailure("Cannot write file", path, sink.errorNumber())); }

    std::filesystem::path path;
    FileSink sink;
    AviFileLayout layout;
    InjectedFaults faults;

    std::unique_ptr<AviStream> stream;
    StreamHeader info;
    std::vector<std::uint8_t> format;
    std::uint32_t chunkId = fourcc("00db");

    // Once true, the header is in the file and its length must not change.
    bool headerWritten = false;
    bool released = false;
    // Also the position the next write must name.
    std::int64_t samples = 0;
    std::uint32_t largestSample = 0;

    std::uint64_t partStart = 0;      // offset of the current part's 'RIFF'
    std::uint64_t moviListStart = 0;  // offset of its 'LIST' of 'movi'
    std::vector<ChunkEntry> partChunks;
    std::vector<PartEntry> parts;

    // Known only after the first closePart; they stay zero until then, and the first copy of the
    // header holds those zeros.
    std::uint32_t firstPartFrames = 0;
    std::uint32_t firstRiffSize = 0;
    std::uint32_t firstMoviSize = 0;

    std::vector<std::uint8_t> buildHeader() const;
    void startFirstPart();
    void startNextPart();
    void closePart();
    std::uint64_t indexReserve(std::size_t chunks) const;
};

std::vector<std::uint8_t> AviFile::State::buildHeader() const
{
    const bool hasStream = stream != nullptr;
    // A zero rate or scale becomes 1 only for the divisions here; strh still holds the given
    // values.
    const std::uint32_t rate = info.rate ? info.rate : 1;
    const std::uint32_t width = std::uint32_t(info.frame.right - info.frame.left);
    const std::uint32_t height = std::uint32_t(info.frame.bottom - info.frame.top);

    Bytes b;
    const std::size_t riff = b.begin(fourcc("RIFF"), fourcc("AVI "));
    const std::size_t hdrl = b.begin(fourcc("LIST"), fourcc("hdrl"));

    const std::size_t avih = b.begin(fourcc("avih"));
    // Example: scale 1 and rate 25 give 1000000 × 1 / 25 = 40000 µs. The next field is the largest
    // sample times frames a second, e.g. 100000 × 25 / 1 = 2500000 bytes.
    b.u32(std::uint32_t(std::uint64_t(1000000) * info.scale / rate));  // microseconds a frame
    b.u32(std::uint32_t(std::uint64_t(largestSample) * rate / (info.scale ? info.scale : 1)));
    b.u32(0);                                   // padding granularity
    b.u32(kAvifHasIndex | kAvifIsInterleaved);  // flags
    b.u32(firstPartFrames);                     // frames of the first part
    b.u32(0);                                   // initial frames
    b.u32(hasStream ? 1 : 0);                   // streams
    b.u32(largestSample + 8);                   // suggested buffer size
    b.u32(width);
    b.u32(height);
    b.zeros(16);  // reserved
    b.end(avih);

    if (hasStream) {
        const std::size_t strl = b.begin(fourcc("LIST"), fourcc("strl"));
        const std::size_t strh = b.begin(fourcc("strh"));
        b.u32(info.type);
        b.u32(info.handler);
        b.u32(info.flags);
        b.u16(info.priority);
        b.u16(info.language);
        b.u32(info.initialFrames);
        b.u32(info.scale);
        b.u32(info.rate);
        b.u32(info.start);
        b.u32(std::uint32_t(samples));  // length: every frame of every part
        b.u32(largestSample);           // suggested buffer size
        b.u32(std::uint32_t(info.quality));
        b.u32(info.sampleSize);
        b.u16(std::uint16_t(info.frame.left));
        b.u16(std::uint16_t(info.frame.top));
        b.u16(std::uint16_t(info.frame.right));
        b.u16(std::uint16_t(info.frame.bottom));
        b.end(strh);

        const std::size_t strf = b.begin(fourcc("strf"));
        b.raw(format.data(), format.size());
        b.end(strf);

        // The limit of 63 keeps the copy plus its written zero within the 64-char array, even when
        // name holds no zero.
        const std::size_t nameLength = strnlen(info.name, sizeof info.name - 1);
        if (nameLength > 0) {
            const std::size_t strn = b.begin(fourcc("strn"));
            b.raw(info.name, nameLength);
            b.u8(0);
            b.end(strn);
        }

        // The super index, with room for layout.maxParts entries.
        const std::size_t indx = b.begin(fourcc("indx"));
        // The super index has a fixed size: a 24-byte header, then 16-byte entries for
        // layout.maxParts parts, with the unused ones zero. write stops before parts.size() could
        // pass maxParts, so the count passed to zeros stays non-negative.
        b.u16(4);  // 32-bit words an entry
        b.u8(0);   // index subtype
        b.u8(kIndexOfIndexes);
        b.u32(std::uint32_t(parts.size()));  // entries in use
        b.u32(chunkId);
        b.zeros(12);  // reserved
        for (const PartEntry& part : parts) {
            b.u64(part.indexOffset);
            b.u32(part.indexBytes);
            b.u32(part.frames);
        }
        b.zeros(16 * (layout.maxParts - parts.size()));
        b.end(indx);
        b.end(strl);
    }

    const std::size_t odml = b.begin(fourcc("LIST"), fourcc("odml"));
    const std::size_t dmlh = b.begin(fourcc("dmlh"));
    b.u32(std::uint32_t(samples));  // frames of the whole movie
    b.zeros(kDmlhBytes - 4);
    b.end(dmlh);
    b.end(odml);
    b.end(hdrl);

    // The 'movi' list header is written by hand because its contents follow the header in the
    // file. firstMoviSize is set by closePart.
    b.u32(fourcc("LIST"));
    b.u32(firstMoviSize);
    b.u32(fourcc("movi"));
    putU32At(b.data, riff, firstRiffSize);
    return std::move(b.data);
}

// The header goes first with its sizes still open; Release writes it again
// complete, at the same length.
void AviFile::State::startFirstPart()
{
    // No sample exists yet, so every count and size in this copy is zero and parts is empty.
    const std::vector<std::uint8_t> header = buildHeader();
    sink.append(header.data(), header.size());
    headerWritten = true;
    partStart = 0;
    // The header ends with 'LIST', its size and 'movi', 12 bytes, so the list starts 12 bytes
    // before the header's end.
    moviListStart = header.size() - 12;
}

void AviFile::State::startNextPart()
{
    // The part starts with 'RIFF', its size and 'AVIX', then 'LIST', its size and 'movi'. Both
    // sizes stay zero until closePart patches them.
    partStart = sink.position();
    moviListStart = partStart + 12;
    Bytes b;
    b.u32(fourcc("RIFF"));
    b.u32(0);
    b.u32(fourcc("AVIX"));
    b.u32(fourcc("LIST"));
    b.u32(0);
    b.u32(fourcc("movi"));
    sink.append(b.data.data(), b.data.size());
}

// What closing the current part will add if it holds `chunks` samples: its
// standard index and, for the first part, the classic index.
std::uint64_t AviFile::State::indexReserve(std::size_t chunks) const
{
    // Example: a first part with 1000 samples reserves 8 + 24 + 8000 bytes for ix00 plus 8 + 16000
    // for idx1, 24040 in all; later parts leave out idx1.
    std::uint64_t bytes = 8 + kStdIndexHeaderBytes + 8 * std::uint64_t(chunks);
    if (parts.empty())
        bytes += 8 + 16 * std::uint64_t(chunks);
    return bytes;
}

void AviFile::State::closePart()
{
    // Must be read before the push_back below adds this part's entry.
    const bool first = parts.empty();
    const std::uint32_t frames = std::uint32_t(partChunks.size());
    // A part without samples, such as an empty movie at release, gets no ix00 and no super index
    // entry.
    if (frames > 0) {
        // The standard index of the part, inside its movi list. Offsets count
        // from the part's start to each sample's data.
        Bytes ix;
        const std::size_t chunk = ix.begin(fourcc("ix00"));
        ix.u16(2);  // 32-bit words an entry
        ix.u8(0);   // index subtype
        ix.u8(kIndexOfChunks);
        ix.u32(frames);
        ix.u32(chunkId);
        ix.u64(partStart);  // base offset
        ix.u32(0);
        for (const ChunkEntry& entry : partChunks) {
            // Example: a chunk header at partStart + 4096 is stored as 4104, the offset of its
            // data from the base. A sample that is not a key frame gets the top bit set on its
            // size.
            ix.u32(std::uint32_t(entry.offset + 8 - partStart));
            ix.u32(entry.size | (entry.keyFrame ? 0 : kNotKeyFrameBit));
        }
        ix.end(chunk);
        // Records the position before the append, which is where ix00 starts.
        parts.push_back({sink.position(), std::uint32_t(ix.data.size()), frames});
        sink.append(ix.data.data(), ix.data.size());
    }
    // Computed after ix00 is appended, so the part's index lies inside the movi list. The size
    // counts from the 'movi' code, 8 bytes after the list start.
    const std::uint32_t moviSize = std::uint32_t(sink.position() - moviListStart - 8);

    if (first) {
        // The classic index: offsets count from the 'movi' code.
        Bytes idx;
        const std::size_t chunk = idx.begin(fourcc("idx1"));
        for (const ChunkEntry& entry : partChunks) {
            idx.u32(chunkId);
            idx.u32(entry.keyFrame ? kKeyFrameSample : 0);
            // Example: with moviListStart at 2048, a chunk header at 2060 is stored as 4.
            idx.u32(std::uint32_t(entry.offset - (moviListStart + 8)));
            idx.u32(entry.size);
        }
        idx.end(chunk);
        sink.append(idx.data.data(), idx.data.size());
        // The first part's sizes live in the header, so they are kept for buildHeader rather than
        // patched here. firstRiffSize counts every byte after the 'RIFF' code and its size field.
        firstPartFrames = frames;
        firstMoviSize = moviSize;
        firstRiffSize = std::uint32_t(sink.position() - 8);
    } else {
        // Both patches go through the sink, which writes out its buffer first.
        const std::uint32_t riffSize = std::uint32_t(sink.position() - partStart - 8);
        std::uint8_t size[4];
        for (int i = 0; i < 4; ++i)
            size[i] = std::uint8_t(riffSize >> (8 * i));
        sink.patch(partStart + 4, size, 4);
        for (int i = 0; i < 4; ++i)
            size[i] = std::uint8_t(moviSize >> (8 * i));
        sink.patch(moviListStart + 4, size, 4);
    }
    partChunks.clear();
}

AviFile::AviFile(std::unique_ptr<State> state) : state_(std::move(state))
{
}

AviFile::~AviFile() = default;

// Nothing reaches the file until the first sample or release.
Result<std::unique_ptr<AviFile>> AviFile::create(int fd, const std::filesystem::path& path, const AviFileLayout& layout,
                                                 const InjectedFaults& faults)
{
    if (faults.createFile)
        return fail(fileFailure("Cannot create file", path, EACCES));
    if (fd < 0 || layout.maxParts == 0)
        return fail("Cannot create a movie without a file");
    return std::unique_ptr<AviFile>(new AviFile(std::make_unique<State>(fd, path, layout, faults)));
}

Result<AviStream*> AviFile::createStream(const StreamHeader& header)
{
    State& s = *state_;
    if (s.faults.createStream)
        return fail("Cannot create the video stream: refused on purpose");
    // A released movie takes no stream, because its header is already final.
    if (s.stream || s.released)
        return fail("Cannot create the video stream: the movie has one already");
    s.info = header;
    s.stream.reset(new AviStream(*this));
    return s.stream.get();
}

Result<> AviFile::setFormat(const void* format, std::size_t size)
{
    State& s = *state_;
    if (s.faults.setFormat)
        return fail("Cannot set the stream format: refused on purpose");
    // The format sits in the header, which keeps its length once written, so the format is fixed
    // from the first sample on.
    if (s.headerWritten || s.released || size > 0xFFFF)
        return fail("Cannot set the stream format after the first frame, or one of over 64 KB");
    const auto* bytes = static_cast<const std::uint8_t*>(format);
    s.format.assign(bytes, bytes + size);
    // Uncompressed frames are 'db' chunks, compressed ones 'dc'.
    std::uint32_t compression = 0;
    // Bytes 16 to 19 of a bitmap information header hold the compression code. A shorter format
    // counts as uncompressed.
    if (size >= 20)
        std::memcpy(&compression, bytes + 16, 4);
    s.chunkId = compression == 0 ? fourcc("00db") : fourcc("00dc");
    return {};
}

Result<> AviFile::write(std::int64_t position, const void* data, std::uint32_t size, std::uint32_t flags)
{
    State& s = *state_;
    if (s.released)
        return fail("Cannot write a frame into a finished movie");
    if (s.sink.failed())
        return s.writeFailure();
    // Injected fault: the write at this position fails as an I/O error, and the sink stays failed.
    if (position == s.faults.failWriteAt) {
        s.sink.markFailed(EIO);
        return s.writeFailure();
    }
    // position must equal the count written so far, and the 0xFFFFFFFF limit keeps the total
    // within strh's 32-bit length. Marking the sink failed makes every later write and the release
    // fail too.
    if (position != s.samples || size > kMaxSampleBytes || position >= 0xFFFFFFFF) {
        s.sink.markFailed(EINVAL);
        return fail("Cannot write frame " + std::to_string(position) + ": out of order or too large");
    }
    if (!s.headerWritten)
        s.startFirstPart();

    // The 8 header bytes, the data, and one pad byte when size is odd.
    const std::uint64_t chunkBytes = 8 + std::uint64_t(size) + (size & 1);
    const std::uint64_t partBytesAfter =
        s.sink.position() - s.partStart + chunkBytes + s.indexReserve(s.partChunks.size() + 1);
    // A part always takes its first sample, however large. Example: with riffPartBytes at 1 GiB, a
    // later sample whose chunk plus the part's grown index would end past 1 GiB from partStart
    // goes into a new 'AVIX' part.
    if (!s.partChunks.empty() && partBytesAfter > s.layout.riffPartBytes) {
        // parts.size() + 1 counts the part about to close; release closes one more, so the total
        // stays at most maxParts.
        if (s.parts.size() + 1 >= s.layout.maxParts) {  // no room left in the super index
            s.sink.markFailed(EFBIG);
            return s.writeFailure();
        }
        s.closePart();
        s.startNextPart();
    }

    // The offset of the chunk header, from which closePart derives both index offsets.
    const std::uint64_t offset = s.sink.position();
    std::uint32_t head[2] = {s.chunkId, size};
    s.sink.append(head, sizeof head);
    s.sink.append(data, size);
    if (size & 1) {
        const std::uint8_t pad = 0;
        s.sink.append(&pad, 1);
    }
    // The counts and the index entry change only after the bytes were appended without failure.
    if (s.sink.failed())
        return s.writeFailure();
    s.partChunks.push_back({offset, size, (flags & kKeyFrameSample) != 0});
    ++s.samples;
    s.largestSample = std::max(s.largestSample, size);
    return {};
}

Result<> AviFile::release()
{
    State& s = *state_;
    if (s.released)
        return fail("The movie was finished already");
    // Set first, so a second call fails even when this one does.
    s.released = true;
    // A movie with no samples still gets its header here.
    if (!s.headerWritten)
        s.startFirstPart();
    s.closePart();
    // Rebuilt with the final counts, sizes and super index. It has the same length as the first
    // copy and is written over it from byte 0.
    const std::vector<std::uint8_t> header = s.buildHeader();
    s.sink.patch(0, header.data(), header.size());
    // Injected fault applied after everything is written, so only the flush reports it.
    if (s.faults.finishFile)
        s.sink.markFailed(EIO);
    if (!s.sink.flush())
        return s.writeFailure();
    return {};
}

Result<> AviStream::setFormat(std::int64_t position, const void* format, std::size_t size)
{
    // AviFile::setFormat also refuses once the first sample has written the header.
    if (position != 0)
        return fail("Cannot set the stream format after the first frame");
    return file_.setFormat(format, size);
}

Result<> AviStream::write(std::int64_t position, const void* data, std::uint32_t size, std::uint32_t flags)
{
    return file_.write(position, data, size, flags);
}

}  // namespace senki
