// senki-export movie: the war as a movie in the format its file name asks
// for, frames streamed straight from the painter into the encoder.

#include "cli/commands.h"
#include "cli/interrupts.h"
#include "cli/terminal_progress.h"

#include "codec/codec_catalog.h"
#include "container/fourcc.h"
#include "export/movie_export.h"
#include "map/base_map.h"
#include "map/pixel_image.h"
#include "map/territory_painter.h"

#include <cstdio>

namespace senki::cli {

namespace {

// These option names are shared by addOptions, requestOf and aviCompression; each isSet, text or
// number call must use the same constant that declared the option.
const QString kFramesPerRecord = QStringLiteral("frames-per-record");
const QString kFps = QStringLiteral("fps");
const QString kHold = QStringLiteral("hold");
const QString kLength = QStringLiteral("length");
const QString kPace = QStringLiteral("pace");
const QString kMaxSize = QStringLiteral("max-size");
const QString kCodec = QStringLiteral("codec");
const QString kQuality = QStringLiteral("quality");
const QString kKeyFrames = QStringLiteral("keyframes");
const QString kBitrate = QStringLiteral("bitrate");
const QString kListCodecs = QStringLiteral("list-codecs");
const QString kLegend = QStringLiteral("legend");
const QString kCaptions = QStringLiteral("captions");
const QString kChapters = QStringLiteral("chapters");

// Prints one row per codec this machine can encode; an entry without an encoder prints as none,
// the name --codec takes for full frames.
void listCodecs()
{
    std::printf("%-10s %-6s %-9s %s\n", "NAME", "FOURCC", "LOSSLESS", "CODEC");
    for (const CodecEntry& codec : availableCodecs())
        std::printf("%-10s %-6s %-9s %s\n", codec.encoder ? codec.encoder : "none", fourccText(codec.handler).c_str(),
                    codec.lossless ? "yes" : "no", codec.label);
}

// The catalogue entry of `name` when this machine has its encoder.
const CodecEntry* availableCodec(const std::string& name)
{
    // A name the catalogue knows is returned only when some available codec has the same handler;
    // an unknown name and a missing encoder both give nullptr.
    const CodecEntry* codec = findCodecByName(name);
    if (codec)
        for (const CodecEntry& available : availableCodecs())
            if (available.handler == codec->handler)
                return codec;
    return nullptr;
}

// Declares every option of the movie command; the defaults given here (scale 1, 15 frames a
// record, 30 fps, no hold, even pace, h264) are what requestOf and aviCompression read when an
// option is absent.
void addOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "The war as a movie. OUT's extension picks the format: .mp4 (H.264), .webm (VP9), .gif, .avi, or a\n"
        "printf pattern such as frames/%05d.png for one PNG file per frame."));
    parser.addOptions({
        {{QStringLiteral("o"), kOutputOption},
         QStringLiteral("The movie file, or the pattern of the frames' files."),
         QStringLiteral("OUT")},
        {kScaleOption, QStringLiteral("The frame is the map N times (1 to 8), every pixel a sharp square."),
         QStringLiteral("N"), QStringLiteral("1")},
        {kFromOption, QStringLiteral("The first record: a number or a half month (1940/03/上旬)."),
         QStringLiteral("R")},
        {kToOption, QStringLiteral("The last record: a number or a half month."), QStringLiteral("R")},
        {kFramesPerRecord, QStringLiteral("Frames of each record (default 15)."), QStringLiteral("N"),
         QStringLiteral("15")},
        {kFps, QStringLiteral("Frames a second (default 30)."), QStringLiteral("N"), QStringLiteral("30")},
        {kHold, QStringLiteral("The last record stays this much longer."), QStringLiteral("SECONDS"),
         QStringLiteral("0")},
        {kLength,
         QStringLiteral("The whole movie lasts this long (hold included), its records sharing the time; "
                        "--frames-per-record then sets only their proportions."),
         QStringLiteral("SECONDS")},
        {kPace,
         QStringLiteral("even (every record the same time) or action (records where nothing happens pass quickly, "
                        "a change lasts longer and an event of the chronicle longer still); default even."),
         QStringLiteral("PACE"), QStringLiteral("even")},
        {kTitleOption, QStringLiteral("Drawn beside the date and stored as the file's title."), QStringLiteral("TEXT")},
        {kMaxSize, QStringLiteral("MP4 and WebM: the movie fits this many MB (10^6 bytes)."), QStringLiteral("MB")},
        {kCodec, QStringLiteral("AVI: the codec (default h264; none keeps full frames)."), QStringLiteral("NAME"),
         QStringLiteral("h264")},
        {kQuality, QStringLiteral("AVI: the codec's quality, 0 to 100."), QStringLiteral("Q")},
        {kKeyFrames, QStringLiteral("AVI: a key frame every N frames."), QStringLiteral("N")},
        {kBitrate, QStringLiteral("AVI: the data rate in kbit/s."), QStringLiteral("KBPS")},
        {kListCodecs, QStringLiteral("List the codecs of AVI movies.")},
        {kLegend, QStringLiteral("Beside the map, the owners on it at each record with their colours and names.")},
        {kCaptions, QStringLiteral("The events of the war under way (senki-export chronicle), in words in the frame.")},
        {kChapters, QStringLiteral("MP4 and WebM: a chapter at each event of the war, named with its words.")},
        {kFrontLinesOption, QStringLiteral("The outlines between provinces of different owners drawn stronger.")},
    });
    parser.addPositionalArgument(QStringLiteral("SAVE"), QStringLiteral("The save file."));
}

// The AVI codec and its settings from the options; nothing after a usage error.
std::optional<CompressionOptions> aviCompression(const CommandLine& command)
{
    // Without --codec this is the declared default, h264.
    const std::string name = command.text(kCodec);
    const CodecEntry* codec = availableCodec(name);
    if (!codec) {
        command.usageError("the codec \"" + name + "\" is not available here; see senki-export movie --list-codecs");
        return std::nullopt;
    }
    // Only the codec is fixed here; quality, key frames and bitrate keep CompressionOptions'
    // defaults unless they are given.
    CompressionOptions options{.codec = codec->handler};
    if (command.isSet(kQuality)) {
        const std::optional<std::int64_t> quality = command.number(kQuality, 0, 100);
        if (!quality)
            return std::nullopt;
        // The 0 to 100 scale is stored times 100: --quality 75 becomes 7500.
        options.quality = std::int32_t(*quality * 100);
    }
    if (command.isSet(kKeyFrames)) {
        const std::optional<std::int64_t> keyFrames = command.number(kKeyFrames, 1, 100000);
        if (!keyFrames)
            return std::nullopt;
        options.keyFrameEvery = std::int32_t(*keyFrames);
    }
    if (command.isSet(kBitrate)) {
        const std::optional<std::int64_t> kilobits = command.number(kBitrate, 1, kMaxKilobitsPerSecond);
        if (!kilobits)
            return std::nullopt;
        // Kilobits to bits: --bitrate 800 becomes 800000.
        options.bitsPerSecond = *kilobits * 1000;
    }
    return options;
}

// The request of the command line; nothing after a usage error.
std::optional<MovieRequest> requestOf(const CommandLine& command, const HistoryStore& history)
{
    // Each failure reports its own usage error and returns nothing, so runMovie only has to return
    // the usage status.
    MovieRequest request;
    request.output = command.path(kOutputOption);
    // The format comes from the output's extension or frame pattern, and is read before any other
    // option so the AVI-only check below knows the format.
    const std::optional<MovieFormat> format = movieFormatOf(request.output);
    if (!format) {
        command.usageError("\"" + request.output.native() +
                           "\" names no movie format: use .mp4, .webm, .gif, .avi or a pattern such as "
                           "frames/%05d.png");
        return std::nullopt;
    }
    request.format = *format;
    const bool avi = request.format == MovieFormat::Avi;
    // AVI-only options are refused for other formats even when their values are valid: --quality
    // 50 with out.mp4 is a usage error.
    for (const QString& option : {kCodec, kQuality, kKeyFrames, kBitrate})
        if (!avi && command.isSet(option)) {
            command.usageError("--" + option.toStdString() + " applies to AVI movies only");
            return std::nullopt;
        }

    // Each number is read only when the ones before it succeeded, so only the first bad value is
    // reported.
    const auto scale = command.number(kScaleOption, 1, kMaxScale);
    const auto framesPerRecord = command.number(kFramesPerRecord, 1, kMaxFramesPerRecord);
    const auto fps = scale && framesPerRecord ? command.number(kFps, 1, kMaxFrameRate) : std::nullopt;
    const auto hold = fps ? command.decimal(kHold, 0, kMaxHoldSeconds) : std::nullopt;
    // Checking hold alone is enough: it is nothing whenever scale, frames per record or fps is
    // nothing, so every dereference below is of a filled value.
    if (!hold)
        return std::nullopt;
    request.scale = int(*scale);
    request.framesPerRecord = int(*framesPerRecord);
    request.frameRate = int(*fps);
    request.holdSeconds = *hold;
    if (command.isSet(kLength)) {
        // The lower bound of 0.01 s keeps above zero the length that the records share.
        const auto length = command.decimal(kLength, 0.01, kMaxLengthSeconds);
        if (!length)
            return std::nullopt;
        request.lengthSeconds = *length;
    }
    const std::string pace = command.text(kPace);
    // Compared exactly, so Action or EVEN are refused.
    if (pace != "even" && pace != "action") {
        command.usageError("--pace takes even or action, not \"" + pace + "\"");
        return std::nullopt;
    }
    request.pace = pace == "action" ? MoviePace::Action : MoviePace::Even;

    // The whole history is used unless --from or --to narrows it; a half month resolves against
    // this history.
    request.first = 0;
    request.last = history.lastIndex();
    if (command.isSet(kFromOption)) {
        const auto first = command.record(kFromOption, history);
        if (!first)
            return std::nullopt;
        request.first = *first;
    }
    if (command.isSet(kToOption)) {
        const auto last = command.record(kToOption, history);
        if (!last)
            return std::nullopt;
        request.last = *last;
    }
    if (command.isSet(kTitleOption))
        request.title = command.text(kTitleOption);
    request.legend = command.isSet(kLegend);
    request.captions = command.isSet(kCaptions);
    request.chapters = command.isSet(kChapters);
    request.frontLines = command.isSet(kFrontLinesOption);
    if (command.isSet(kMaxSize)) {
        const auto megabytes = command.decimal(kMaxSize, 0.001, 1e6);
        if (!megabytes)
            return std::nullopt;
        // Megabytes of 10^6 bytes, truncated: --max-size 2.5 gives 2500000 bytes, and the least,
        // 0.001, gives 1000.
        request.maxBytes = std::int64_t(*megabytes * 1e6);
    }
    // The codec settings are read only for AVI, so the h264 default never has to be available for
    // other formats.
    if (avi) {
        const auto compression = aviCompression(command);
        if (!compression)
            return std::nullopt;
        request.aviCompression = *compression;
    }
    // The last check sees the whole request together with the history; whatever it refuses is
    // reported as a usage error.
    if (Result<> checked = checkMovieRequest(request, history); !checked) {
        command.usageError(checked.error().message);
        return std::nullopt;
    }
    return request;
}

}  // namespace

int runMovie(const Arguments& arguments)
{
    // The list needs no save, and takes one given out of habit.
    const bool listing = arguments.contains(QStringLiteral("--list-codecs"));
    // The required count of SAVE arguments, 0 when listing and 1 otherwise, must be fixed before
    // parsing, hence the raw scan of the arguments above.
    CommandLine command(QStringLiteral("Usage: senki-export movie SAVE -o OUT [options]\n"
                                       "       senki-export movie --list-codecs"),
                        listing ? 0 : 1, 1);
    addOptions(command.parser());
    if (const std::optional<int> ended = command.parse(arguments))
        return *ended;
    // Answered before the save is touched, so a save given with --list-codecs is never opened.
    if (command.isSet(kListCodecs)) {
        listCodecs();
        return kSucceeded;
    }
    const std::filesystem::path save = command.positionalPath(0);
    // Only a failure matters here, because requestOf reads the output path again from the option.
    if (!command.output(save))
        return kUsageError;

    int status = kSucceeded;
    const std::optional<CommandWar> war = command.openWar(save, status);
    if (!war)
        return status;
    // requestOf has already reported its usage error, so only the status is left to return.
    std::optional<MovieRequest> request = requestOf(command, war->history);
    if (!request)
        return kUsageError;
    // Names are added after requestOf and before checkMovieOutput, once the rest of the request is
    // complete.
    request->names = war->look.names();
    // Checked before the GUI application and base map are set up, so an unwritable output fails
    // early.
    if (Result<> writable = checkMovieOutput(*request); !writable)
        return reportFailure(writable.error().message);

    // Held until runMovie returns, so the application outlives the painting and encoding below.
    const std::unique_ptr<QGuiApplication> application = startGuiApplication();

    const Result<QImage> baseMap = loadBaseMap();
    if (!baseMap)
        return reportFailure(baseMap.error().message);
    TerritoryPainter painter(pixelsOf(*baseMap));
    painter.setPalette(war->look.palette());
    // A stop signal caught during setup ends the run before any frame is encoded.
    if (interruption())
        return interruptedExitCode();
    TerminalProgress progress("movie");
    // Each progress report updates the terminal and then answers whether to go on, which is false
    // once a stop signal is caught.
    const Result<MovieSummary> made = exportMovie(war->history, painter, *request, [&](int percent) {
        progress.update(percent);
        return interruption() == 0;
    });
    // Finished before the result is checked, so the progress display is closed on failure as well
    // as on success.
    progress.finish();
    if (!made)
        return failureStatus(made.error());
    // This line is ended by the newline below, after the optional note.
    std::printf("%s: %lld frames, %lld bytes", request->output.c_str(), static_cast<long long>(made->frames),
                static_cast<long long>(made->bytes));
    // Only an export that removed frames of an earlier one mentions them.
    if (made->earlierFramesRemoved > 0)
        std::printf(" (the %lld frames of an earlier export that followed them removed)",
                    static_cast<long long>(made->earlierFramesRemoved));
    std::printf("\n");
    return kSucceeded;
}

}  // namespace senki::cli
