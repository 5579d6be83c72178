/*
 * Holds one fixed table of codec entries, filters it by the encoders the linked FFmpeg provides,
 * and looks entries up by handler code or by name. The lookups return pointers into the
 * function-local static table, so these stay valid for the whole run; availableCodecs returns
 * copies.
 */
#include "codec/codec_catalog.h"

#include "container/fourcc.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace senki {

const std::vector<CodecEntry>& knownCodecs()
{
    static const std::vector<CodecEntry> codecs = {
        {kFullFramesHandler, nullptr, "全フレーム (非圧縮)", true, false, false, false},
        {fourcc("MJPG"), "mjpeg", "Motion JPEG", false, true, false, false},
        {fourcc("XVID"), "mpeg4", "MPEG-4 Part 2", false, true, true, true},
        {fourcc("H264"), "libx264", "H.264 (x264)", false, true, true, true},
        {fourcc("FFV1"), "ffv1", "FFV1 (可逆)", true, false, true, false},
        {fourcc("ULRG"), "utvideo", "Ut Video RGB (可逆)", true, false, false, false},
        {fourcc("HFYU"), "huffyuv", "HuffYUV (可逆)", true, false, false, false},
        {fourcc("MAGY"), "magicyuv", "MagicYUV (可逆)", true, false, false, false},
        {fourcc("CRAM"), "msvideo1", "Microsoft Video 1", false, false, true, false},
        {fourcc("cvid"), "cinepak", "Cinepak", false, false, true, false},
    };
    return codecs;
}

const CodecEntry& vp9Codec()
{
    static const CodecEntry vp9{fourcc("VP90"), "libvpx-vp9", "VP9", false, true, true, true};
    return vp9;
}

std::vector<CodecEntry> availableCodecs()
{
    std::vector<CodecEntry> available;
    // Full frames have no encoder, so they are always kept.
    for (const CodecEntry& codec : knownCodecs())
        if (!codec.encoder || avcodec_find_encoder_by_name(codec.encoder))
            available.push_back(codec);
    return available;
}

const CodecEntry* findCodec(std::uint32_t handler)
{
    for (const CodecEntry& codec : knownCodecs())
        if (codec.handler == handler)
            return &codec;
    return nullptr;
}

const CodecEntry* findCodecByName(std::string_view name)
{
    // Short names that are not an encoder's own.
    static constexpr std::pair<std::string_view, std::string_view> kAliases[] = {
        {"h264", "libx264"}, {"x264", "libx264"}, {"avc", "libx264"},   {"xvid", "mpeg4"},    {"mjpg", "mjpeg"},
        {"hfyu", "huffyuv"}, {"ulrg", "utvideo"}, {"magy", "magicyuv"}, {"cram", "msvideo1"}, {"cvid", "cinepak"},
    };
    std::string lower(name);
    // The character goes through unsigned char because std::tolower on a negative char is
    // undefined.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // Both "dib" and "dib " are accepted; the second matches the four-character handler code with
    // its trailing space.
    if (lower == "none" || lower == "dib" || lower == "dib " || lower == "raw" || lower == "full")
        return findCodec(kFullFramesHandler);
    // An alias is swapped for its encoder name and then matched like a name given directly: "XviD"
    // becomes "xvid" and then "mpeg4".
    for (const auto& [alias, encoder] : kAliases)
        if (lower == alias)
            lower = encoder;
    // Only entries with an encoder can match here, so full frames are reached only through the
    // names above.
    for (const CodecEntry& codec : knownCodecs())
        if (codec.encoder && lower == codec.encoder)
            return &codec;
    return nullptr;
}

}  // namespace senki
