#pragma once
// What the synthetic wars share: a seeded random source, the powers with
// their capitals, and the map's provinces as neighbours.

#include "history/history_record.h"
#include "map/province_tables.h"

#include <array>
#include <cstdint>
#include <span>

namespace senki::savegen {

// splitmix64: small, fast and the same on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int bound) { return int(next() % std::uint64_t(bound)); }
    double unit() { return double(next() >> 11) / double(1ull << 53); }

private:
    std::uint64_t state_;
};

struct Power {
    std::uint8_t owner;
    int capital;  // a painted province
    enum Side { Axis, Allies, Neutral } side;
};

using Owners = std::array<std::uint8_t, kProvinceCount>;

// The war's powers; owner codes index the palette, the capitals place each power on the map.
std::span<const Power> warPowers();
// The power of `owner`, the first power for an owner code of none.
const Power& powerOf(std::uint8_t owner);
// Whether two painted provinces lie side by side.
bool adjacent(int a, int b);
double seedDistance(int a, int b);
// The owners before the war: a random code for each unpainted province, and
// each painted province to the power of the nearest capital.
Owners prewarOwners(Random& random);

}  // namespace senki::savegen
