#pragma once
// The data rate at which an MP4 or WebM lands within a size: a first rate
// from the length, then each next one from what the tries came to. The size
// follows the rate on a curve close to a power law, so the next rate is
// found on the line through the last two tries in logarithms. The search
// ends once a try fits within 3 % below the target, when the codec spends
// no more however much it is given (the best quality fits), or after
// kMaxTries.

#include "export/facts.h"

#include <cstdint>
#include <optional>

namespace senki {

class RateSearch {
public:
    static constexpr int kMaxTries = kMaxRateTries;

    // For a movie of `seconds` that must fit in `targetBytes`.
    RateSearch(std::int64_t targetBytes, double seconds);

    // The rate of the next try, in bits a second (whole bytes a second).
    std::int64_t bitsPerSecond() const;
    // Takes what the try at bitsPerSecond() came to. True when that movie is
    // the best so far that fits: the caller keeps it, and drops the one
    // kept before.
    bool take(std::int64_t bytes);
    // Whether another try is worth making.
    bool goesOn() const { return goesOn_; }
    // The size of the best movie that fits, 0 while none does.
    std::int64_t bestBytes() const { return bestBytes_; }
    int tries() const { return tries_; }

private:
    struct Try {
        double logRate;
        double logBytes;
    };

    double target_;
    double rate_;  // bytes a second
    std::optional<Try> previous_;
    std::int64_t bestBytes_ = 0;
    int tries_ = 0;
    bool goesOn_ = true;
};

}  // namespace senki
