#pragma once
// The one PNG writer of the program: files that every browser and viewer
// decodes to exactly the pixels written.

#include "base/error.h"

#include <QByteArray>
#include <QImage>

#include <string>

namespace senki {

// `image` as a PNG file of eight-bit colour (indexed when it has at most 256
// colours, which keeps the maps small), opaque, with no chunk but the
// critical ones: no colour profile, gamma or resolution that a decoder could
// act on. A `title` (UTF-8) is stored as the file's text "Title".
Result<QByteArray> encodePlainPng(const QImage& image, const std::string& title = {});

}  // namespace senki
