#pragma once
// PNG files that every browser decodes to exactly the pixels written.

#include "base/error.h"

#include <QByteArray>
#include <QImage>

namespace senki {

// `image` as a PNG file of eight-bit colour (indexed when it has at most 256
// colours, which keeps the base map small), opaque, with no chunk but the
// critical ones: no colour profile, gamma or resolution that a decoder could
// act on.
Result<QByteArray> encodePlainPng(const QImage& image);

}  // namespace senki
