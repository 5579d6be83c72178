/*
 * Places the war's powers on the map by their capitals' seed points. Distances between province
 * seeds decide adjacency and which power each painted province starts with, and powerOf maps owner
 * codes back to powers.
 */
#include "tools/savegen/war_powers.h"

#include <cmath>

namespace senki::savegen {

namespace {

constexpr Power kPowers[] = {
    {8, 53, Power::Axis},     {21, 58, Power::Axis},    {4, 55, Power::Allies},  {18, 99, Power::Allies},
    {5, 44, Power::Allies},   {9, 34, Power::Allies},   {20, 72, Power::Allies}, {11, 29, Power::Neutral},
    {3, 92, Power::Neutral},  {23, 93, Power::Neutral}, {10, 79, Power::Allies}, {17, 81, Power::Allies},
    {24, 83, Power::Neutral}, {30, 101, Power::Allies}, {13, 70, Power::Axis},
};

}  // namespace

std::span<const Power> warPowers()
{
    return kPowers;
}

double seedDistance(int a, int b)
{
    const SeedPoint p = provinceSeed(a), q = provinceSeed(b);
    return std::hypot(double(p.x - q.x), double(p.y - q.y));
}

const Power& powerOf(std::uint8_t owner)
{
    for (const Power& power : kPowers)
        if (power.owner == owner)
            return power;
    // An unknown code falls back to the first power rather than failing.
    return kPowers[0];
}

bool adjacent(int a, int b)
{
    return a != b && seedDistance(a, b) < 62.0;
}

Owners prewarOwners(Random& random)
{
    Owners owners{};
    for (int p = 0; p < kProvinceCount; ++p)
        owners[p] = std::uint8_t(random.below(kOwnerPaletteSize));
    // Unpainted provinces keep their random codes. Each painted one goes to the power with the
    // nearest capital, and a tie goes to the earlier power in kPowers.
    for (int p = kFirstPaintedProvince; p <= kLastPaintedProvince; ++p) {
        const Power* nearest = &kPowers[0];
        for (const Power& power : kPowers)
            if (seedDistance(p, power.capital) < seedDistance(p, nearest->capital))
                nearest = &power;
        owners[p] = nearest->owner;
    }
    return owners;
}

}  // namespace senki::savegen
