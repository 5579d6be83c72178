#include "export/rate_search.h"

#include <algorithm>
#include <cmath>

namespace senki {

namespace {

constexpr double kAim = 0.985;       // the middle of the 3 % below the target
constexpr double kEnough = 0.97;     // a movie this close below the target is done
constexpr double kFlatSlope = 0.05;  // the size grows this little with the rate
constexpr double kMaxRate = 2e9;     // bytes a second, far above any codec's best

}  // namespace

RateSearch::RateSearch(std::int64_t targetBytes, double seconds)
    : target_(double(targetBytes)),
      rate_(target_ * kAim / seconds)
{
}

std::int64_t RateSearch::bitsPerSecond() const
{
    return std::int64_t(std::clamp(rate_, 1.0, kMaxRate)) * 8;
}

bool RateSearch::take(std::int64_t made)
{
    ++tries_;
    const double bytes = double(made);
    const bool best = bytes <= target_ && made > bestBytes_;
    if (best)
        bestBytes_ = made;
    const double rate = double(bitsPerSecond() / 8);
    const Try now{std::log(rate), std::log(std::max(bytes, 1.0))};
    double slope = 1;  // until two tries tell better
    if (previous_ && std::abs(now.logRate - previous_->logRate) > 1e-6)
        slope = (now.logBytes - previous_->logBytes) / (now.logRate - previous_->logRate);
    const double next =
        std::exp(now.logRate + (std::log(target_ * kAim) - now.logBytes) / std::clamp(slope, 0.05, 2.0));
    const bool fitsWell = double(bestBytes_) >= target_ * kEnough;
    // More rate bought no more bytes: the codec is at its best quality.
    const bool codecSpendsNoMore = bytes < target_ * kEnough && (next <= rate * 1.01 || slope < kFlatSlope);
    goesOn_ = !fitsWell && !codecSpendsNoMore && tries_ < kMaxTries;
    previous_ = now;
    rate_ = next;
    return best;
}

}  // namespace senki
