// senki-export movie: the whole history as an AVI movie, the same way the
// viewer exports it, with the codec named on the command line instead of a
// dialog.

#include "cli/commands.h"
#include "cli/terminal_progress.h"

#include "codec/codec_catalog.h"
#include "container/fourcc.h"
#include "export/movie_export.h"
#include "history/history_loader.h"
#include "history/history_store.h"
#include "map/base_map.h"
#include "map/territory_maps.h"
#include "movie/compress_in_place.h"
#include "movie/movie_writer.h"
#include "movie/temp_movie_name.h"

#include <QGuiApplication>

extern "C" {
#include <libavutil/log.h>
}

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>

namespace senki::cli {

namespace {

constexpr const char* kUsage =
    "usage: senki-export movie SAVE -o OUT.avi [--codec NAME] [--quality Q] [--keyframes N] [--bitrate KBPS]\n"
    "       senki-export movie --list-codecs\n";

struct MovieArguments {
    std::string save;
    std::string out;
    std::string codec = "h264";
    std::optional<int> quality;    // 0..100
    std::optional<int> keyFrames;  // a key frame every N frames
    std::optional<int> kilobitsPerSecond;
    bool listCodecs = false;
};

bool parseNumber(const std::string& text, int low, int high, std::optional<int>& value)
{
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || number < low || number > high)
        return false;
    value = int(number);
    return true;
}

bool parse(const Arguments& args, MovieArguments& parsed)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--list-codecs")
            parsed.listCodecs = true;
        else if (arg == "-o" && hasValue)
            parsed.out = args[++i];
        else if (arg == "--codec" && hasValue)
            parsed.codec = args[++i];
        else if (arg == "--quality" && hasValue) {
            if (!parseNumber(args[++i], 0, 100, parsed.quality))
                return false;
        } else if (arg == "--keyframes" && hasValue) {
            if (!parseNumber(args[++i], 1, 100000, parsed.keyFrames))
                return false;
        } else if (arg == "--bitrate" && hasValue) {
            if (!parseNumber(args[++i], 1, 1000000, parsed.kilobitsPerSecond))
                return false;
        } else if (parsed.save.empty() && !arg.empty() && arg[0] != '-')
            parsed.save = arg;
        else
            return false;
    }
    return parsed.listCodecs || (!parsed.save.empty() && !parsed.out.empty());
}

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
    const CodecEntry* codec = findCodecByName(name);
    if (codec)
        for (const CodecEntry& available : availableCodecs())
            if (available.handler == codec->handler)
                return codec;
    return nullptr;
}

}  // namespace

int runMovie(const Arguments& args)
{
    MovieArguments parsed;
    if (!parse(args, parsed)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (parsed.listCodecs) {
        listCodecs();
        return 0;
    }
    const CodecEntry* codec = availableCodec(parsed.codec);
    if (!codec)
        return fail("the codec \"" + parsed.codec + "\" is not available here; see senki-export movie --list-codecs");

    Result<SaveFileContents> contents = readSaveFile(parsed.save);
    if (!contents)
        return fail(contents.error().message);
    if (!contents->hasHistory())
        return fail(parsed.save + ": " + kNoHistoryMessage);
    HistoryStore store;
    store.replace(std::move(contents->historyArea));

    // Fonts for the date need a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "senki-export";
    char* argv[] = {name, nullptr};
    std::unique_ptr<QGuiApplication> application;
    if (!QGuiApplication::instance())
        application = std::make_unique<QGuiApplication>(argc, argv);
    av_log_set_level(AV_LOG_ERROR);  // FFmpeg's notes would break the progress bar

    const Result<QImage> baseMap = loadBaseMap();
    if (!baseMap)
        return fail(baseMap.error().message);
    TerritoryMaps maps(*baseMap);
    MovieWriter writer;
    writer.setFileName(parsed.out);
    writer.setWidth(std::uint16_t(maps.workMap().width()));
    writer.setHeight(std::uint16_t(maps.workMap().height()));
    {
        TerminalProgress progress("frames  ");
        const Result<> written = writeHistoryMovie(store, maps, writer, [&](std::int32_t record, const QImage&) {
            progress.update(int(100LL * (record + 1) / (store.lastIndex() + 1)));
            return true;
        });
        if (!written)
            return fail(written.error().message);
    }
    if (!codec->encoder)
        return 0;

    CompressionOptions options;
    options.codec = codec->handler;
    options.quality = parsed.quality ? *parsed.quality * 100 : -1;
    options.keyFrameEvery = parsed.keyFrames.value_or(0);
    options.bytesPerSecond = parsed.kilobitsPerSecond ? *parsed.kilobitsPerSecond * 1000 / 8 : 0;
    TerminalProgress progress("compress");
    const Result<> compressed = compressInPlace(parsed.out, options, [&](int percent) {
        progress.update(percent);
        return true;
    });
    progress.finish();
    if (!compressed) {
        // The full frames alone are no use here: nothing is left behind.
        std::error_code ignored;
        std::filesystem::remove(tempMovieName(parsed.out), ignored);
        std::filesystem::remove(parsed.out, ignored);
        return fail(compressed.error().message);
    }
    return 0;
}

}  // namespace senki::cli
