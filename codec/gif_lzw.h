#pragma once
// The LZW compression of a GIF picture's palette indexes, as GIF readers
// expect it: eight-bit indexes, codes of 9 to 12 bits packed from the lowest
// bit, the table cleared when it is full.

#include <cstdint>
#include <memory>
#include <string>

namespace senki {

class GifLzw {
public:
    GifLzw();
    ~GifLzw();
    GifLzw(const GifLzw&) = delete;
    GifLzw& operator=(const GifLzw&) = delete;

    // Appends to `out` the image data of `count` indexes: the minimum code
    // size, the codes in sub-blocks of at most 255 bytes, and the empty
    // sub-block that ends them. `count` is at least 1.
    void compress(const std::uint8_t* indexes, std::size_t count, std::string& out);

private:
    struct Codes;
    std::unique_ptr<Codes> codes_;
};

}  // namespace senki
