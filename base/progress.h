#pragma once
// How a long job reports how far it has come and learns that it should stop:
// a callback with its own context, called with the percentage done.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>

namespace senki {

// Called with 0 to 100, never going down; returns false to stop the job,
// which then ends as cancelled. 100 comes once and last, when the work is
// whole: for a file, just before it takes its name, so that a stop asked for
// then still leaves nothing behind.
using ProgressCallback = std::function<bool(int percent)>;

// The progress of a job of `steps` steps, or of one of `shares` equal parts
// of a job (the part numbered `share`, from 0) that repeats its steps.
class ProgressReport {
public:
    ProgressReport(ProgressCallback callback, std::int64_t steps, int share = 0, int shares = 1)
        : callback_(std::move(callback)),
          total_(steps * shares),
          offset_(steps * share)
    {
    }

    // Asked after every step, so that a stop is heard at once: the share of
    // the job done with `done` steps, at most 99. False once the callback
    // asked to stop.
    bool at(std::int64_t done) const
    {
        const std::int64_t percent = total_ > 0 ? (offset_ + done) * 100 / total_ : 0;
        return !callback_ || callback_(int(std::clamp<std::int64_t>(percent, 0, 99)));
    }
    // Asked last, once the work is whole: 100. False leaves nothing behind.
    bool finished() const { return !callback_ || callback_(100); }

private:
    ProgressCallback callback_;
    std::int64_t total_;
    std::int64_t offset_;
};

}  // namespace senki
