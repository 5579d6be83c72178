#pragma once
// The painted base map of Europe, built into the programs as a resource.

#include "base/error.h"

#include <QImage>

namespace senki {

inline constexpr int kMapWidth = 560;
inline constexpr int kMapHeight = 375;

// The base map as a 560 × 375 RGB32 image (the fourth byte of a pixel
// carries no meaning). Fails only when the program was built without it.
Result<QImage> loadBaseMap();

}  // namespace senki
