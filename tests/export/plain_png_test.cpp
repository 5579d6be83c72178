#include "export/plain_png.h"
#include "map/base_map.h"

#include <QColorSpace>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace senki {
namespace {

// The chunk types of a PNG file, in order.
std::vector<std::string> chunkTypes(const QByteArray& png)
{
    std::vector<std::string> types;
    // Skips the 8-byte signature. Each chunk is a 4-byte big-endian length, a 4-byte type, the
    // data and a 4-byte CRC, so the next chunk starts 12 + length bytes on. The loop stops once
    // fewer than 12 bytes remain.
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = std::uint32_t(std::uint8_t(png[at])) << 24 |
                                     std::uint32_t(std::uint8_t(png[at + 1])) << 16 |
                                     std::uint32_t(std::uint8_t(png[at + 2])) << 8 | std::uint8_t(png[at + 3]);
        types.push_back(png.mid(at + 4, 4).toStdString());
        at += 12 + qsizetype(length);
    }
    return types;
}

TEST(PlainPngTest, DecodesToTheSamePixelsWithOnlyTheCriticalChunks)
{
    // x * 6 reaches at most 234 and y * 8 at most 232, and the blue value is taken modulo 256, so
    // every channel stays within 0 to 255.
    QImage manyColours(40, 30, QImage::Format_ARGB32);  // 1,200 colours, and alpha that must not matter
    for (int y = 0; y < manyColours.height(); ++y)
        for (int x = 0; x < manyColours.width(); ++x)
            manyColours.setPixel(x, y, qRgba(x * 6, y * 8, (x * y) % 256, 40));
    QImage tagged = loadBaseMap().value();
    tagged.setColorSpace(QColorSpace::DisplayP3);
    const struct {
        const char* name;
        QImage image;
        char colourType;  // IHDR: 2 for RGB, 3 for a palette
    } cases[] = {
        {"the base map", loadBaseMap().value(), 3},
        {"a map with a colour profile", tagged, 3},
        {"more colours than a palette holds", manyColours, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<QByteArray> png = encodePlainPng(c.image);
        ASSERT_TRUE(png) << png.error().message;
        const std::vector<std::string> types = chunkTypes(*png);
        // IHDR, at least one IDAT and IEND make at least three chunks.
        ASSERT_GE(types.size(), 3u);
        EXPECT_EQ(types.front(), "IHDR");
        EXPECT_EQ(types.back(), "IEND");
        for (const std::string& type : types)
            EXPECT_TRUE(type == "IHDR" || type == "PLTE" || type == "IDAT" || type == "IEND") << type;
        // Byte 25 is IHDR's colour type: 8 bytes of signature, 8 of length and type, 4 of width, 4
        // of height and 1 of bit depth come before it.
        EXPECT_EQ(png->at(25), c.colourType);
        const QImage decoded = QImage::fromData(*png, "PNG").convertToFormat(QImage::Format_RGB32);
        QImage expected = c.image.convertToFormat(QImage::Format_RGB32);
        // The colour space is cleared, since no chunk that could carry a profile is allowed, so
        // the comparison rests on the pixels.
        expected.setColorSpace(QColorSpace());
        EXPECT_EQ(decoded, expected);
    }
    // A null image has to be refused, not encoded.
    EXPECT_FALSE(encodePlainPng(QImage()));
}

}  // namespace
}  // namespace senki
