// The search for the data rate at which a movie fits its size, against
// size curves of the kinds that encoders show.

#include "export/rate_search.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace senki {
namespace {

// Drives RateSearch as an encoder loop would: it asks for a rate, reports the bytes a curve makes
// at that rate, and keeps the size whenever take() accepts it.
TEST(RateSearchTest, LandsWithinThreePercentBelowTheTargetOrSaysWhyNot)
{
    // 97 % of this target is 9,700,000 bytes, the least a fitting result may be.
    constexpr std::int64_t kTarget = 10'000'000;
    constexpr double kSeconds = 100;
    const struct {
        const char* curve;
        std::function<double(double bitsPerSecond)> bytes;
        bool fits;  // within 3 % below the target
        // The most tries the search may take on this curve before goesOn() turns false.
        int mostTries;
    } cases[] = {
        {"exactly the rate times the length", [](double bps) { return bps / 8 * kSeconds; }, true, 1},
        {"a power law that overshoots", [](double bps) { return 3.0 * std::pow(bps / 8 * kSeconds, 0.93); }, true, 4},
        {"a power law that falls short", [](double bps) { return 0.2 * std::pow(bps / 8 * kSeconds, 1.08); }, true, 4},
        {"a container's fixed cost on top", [](double bps) { return 400'000 + bps / 8 * kSeconds; }, true, 3},
        {"the best quality is small: the codec spends no more",
         [](double bps) { return std::min(bps / 8 * kSeconds, 2'000'000.0); }, false, 2},
        {"every rate overshoots far", [](double bps) { return 50'000'000 + bps; }, false, RateSearch::kMaxTries},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.curve);
        RateSearch search(kTarget, kSeconds);
        std::int64_t kept = 0;
        while (search.goesOn()) {
            // The curve's bytes are cut to whole bytes, as a written file would be.
            const auto made = std::int64_t(c.bytes(double(search.bitsPerSecond())));
            if (search.take(made))
                kept = made;
        }
        EXPECT_LE(search.tries(), c.mostTries);
        // bestBytes() must equal the last size take() accepted, so true from take() marks a new
        // best.
        EXPECT_EQ(search.bestBytes(), kept);
        EXPECT_LE(kept, kTarget) << "never above the target";
        // The capped curve never makes more than 2,000,000 bytes, and the overshooting one always
        // makes more than 50,000,000, so take() never accepts it and kept stays 0. Neither can
        // reach 9,700,000.
        EXPECT_EQ(kept >= kTarget * 0.97, c.fits) << kept;
    }
}

}  // namespace
}  // namespace senki
