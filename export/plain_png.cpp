#include "export/plain_png.h"

#include <QBuffer>
#include <QColorSpace>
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

// The same PNG file with only the chunks that decoding needs.
Result<QByteArray> criticalChunksOnly(const QByteArray& png)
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
        if (type == "IHDR" || type == "PLTE" || type == "IDAT" || type == "IEND")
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
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb colour = in[x] | 0xFF000000u;
            auto found = index.constFind(colour);
            if (found == index.cend()) {
                if (table.size() == 256)
                    return {};
                found = index.insert(colour, int(table.size()));
                table.append(colour);
            }
            out[x] = uchar(*found);
        }
    }
    indexed.setColorTable(table);
    return indexed;
}

}  // namespace

Result<QByteArray> encodePlainPng(const QImage& image)
{
    if (image.isNull())
        return fail("Cannot encode an empty picture as PNG");
    QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    rgb.setColorSpace(QColorSpace());
    QImage indexed = indexedCopy(rgb);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(0);  // the smallest file
    if (!writer.write(indexed.isNull() ? rgb : indexed))
        return fail("Cannot encode the picture as PNG: " + writer.errorString().toStdString());
    return criticalChunksOnly(png);
}

}  // namespace senki
