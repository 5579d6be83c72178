#pragma once
// A picture as the map layer paints it: rows of 32-bit pixels, one after
// another, with no padding. A pixel read as one number holds its colour as
// 0xAARRGGBB, the order in which a QImage of Format_RGB32 keeps it, or
// 0xAABBGGRR, the order of a canvas's ImageData; either wraps the pixels
// where they lie, without a copy.

#include "map/province_tables.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace senki {

enum class PixelOrder : std::uint8_t {
    Argb,  // QImage's Format_RGB32 and Format_ARGB32 on a little-endian machine
    Abgr,  // ImageData's bytes R, G, B, A
};

// The colour 0xRRGGBB as an opaque pixel in `order`.
constexpr std::uint32_t pixelOf(Rgb rgb, PixelOrder order)
{
    if (order == PixelOrder::Abgr)
        rgb = (rgb & 0x00FF00u) | ((rgb >> 16) & 0xFFu) | ((rgb & 0xFFu) << 16);
    return 0xFF000000u | rgb;
}

// A pixel's colour as 0xRRGGBB (its alpha is left out).
constexpr Rgb rgbOf(std::uint32_t pixel, PixelOrder order)
{
    return pixelOf(pixel & 0xFFFFFFu, order) & 0xFFFFFFu;
}

// Pixels that another owner holds, to draw on: a picture's rows, `width`
// pixels each, one after another.
struct PixelView {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    PixelOrder order = PixelOrder::Argb;

    std::uint32_t& at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

struct PixelRect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Leaves new pixels as they come: a picture is painted whole after it is
// made, and setting it to zero first would cost a third of a painting.
template <typename T>
struct UnsetAllocator : std::allocator<T> {
    UnsetAllocator() = default;
    template <typename U>
    UnsetAllocator(const UnsetAllocator<U>&) noexcept
    {
    }
    template <typename U>
    void construct(U* at) noexcept
    {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args)
    {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

struct Pixels {
    int width = 0;
    int height = 0;
    PixelOrder order = PixelOrder::Argb;
    std::vector<std::uint32_t, UnsetAllocator<std::uint32_t>> pixels;  // width × height, row by row

    Pixels() = default;
    Pixels(int w, int h, PixelOrder o) : width(w), height(h), order(o), pixels(std::size_t(w) * std::size_t(h)) {}

    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    PixelView view() { return {pixels.data(), width, height, order}; }
    friend bool operator==(const Pixels&, const Pixels&) = default;
};

}  // namespace senki
