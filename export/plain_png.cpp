#include "export/plain_png.h"

#include <QBuffer>
#include <QHash>
#include <QImageWriter>

#include <array>
#include <cstdint>

namespace senki {

namespace {

constexpr std::array<char, 8> kSignature = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};

std::uint32_t readBigEndian(const char* bytes)
{
    std::uint32_t value = 0;
    for (int b = 0; b < 4; ++b)
        value = value << 8 | std::uint8_t(bytes[b]);
    return value;
}

bool isTextChunk(const QByteArray& type)
{
    return type == "tEXt" || type == "zTXt" || type == "iTXt";
}

// The same PNG file with only the chunks that decoding needs, and its texts
// when `withTexts`.
Result<QByteArray> criticalChunksOnly(const QByteArray& png, bool withTexts)
{
    if (png.size() < qsizetype(kSignature.size()) || !png.startsWith(QByteArray(kSignature.data(), kSignature.size())))
        return fail("the PNG encoder gave no PNG file");
    QByteArray kept = png.left(kSignature.size());
    qsizetype at = kSignature.size();
    while (at + 12 <= png.size()) {
        const qsizetype chunk = 12 + qsizetype(readBigEndian(png.constData() + at));
        if (chunk < 12 || at + chunk > png.size())
            break;
        const QByteArray type = png.mid(at + 4, 4);
        if (type == "IHDR" || type == "PLTE" || type == "IDAT" || type == "IEND" || (withTexts && isTextChunk(type)))
            kept += png.mid(at, chunk);
        at += chunk;
    }
    if (at != png.size())
        return fail("the PNG encoder gave a damaged PNG file");
    return kept;
}

// The image with its colours in a table, or a null image past 256 colours.
QImage indexedCopy(const QImage& rgb)
{
    QHash<QRgb, int> index;
    QList<QRgb> table;
    QImage indexed(rgb.size(), QImage::Format_Indexed8);
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        QRgb last = 0;  // no colour: every colour looked up is opaque
        uchar lastIndex = 0;
        // A map is long runs of one colour: a run costs one look-up.
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb colour = in[x] | 0xFF000000u;
            if (colour != last) {
                auto found = index.constFind(colour);
                if (found == index.cend()) {
                    if (table.size() == 256)
                        return {};
                    found = index.insert(colour, int(table.size()));
                    table.append(colour);
                }
                last = colour;
                lastIndex = uchar(*found);
            }
            out[x] = lastIndex;
        }
    }
    indexed.setColorTable(table);
    return indexed;
}

}  // namespace

Result<QByteArray> encodePlainPng(const QImage& image, const std::string& title)
{
    if (image.isNull())
        return fail("Cannot encode an empty picture as PNG");
    const QImage converted = image.convertToFormat(QImage::Format_RGB32);
    // The pixels alone: no texts or colour space of the image's own.
    const QImage rgb(converted.constBits(), converted.width(), converted.height(), converted.bytesPerLine(),
                     QImage::Format_RGB32);
    const QImage indexed = indexedCopy(rgb);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(0);  // the smallest file
    if (!title.empty())
        writer.setText(QStringLiteral("Title"), QString::fromStdString(title));
    if (!writer.write(indexed.isNull() ? rgb : indexed))
        return fail("Cannot encode the picture as PNG: " + writer.errorString().toStdString());
    return criticalChunksOnly(png, !title.empty());
}

}  // namespace senki
