#pragma once
// How a long job reports how far it has come and learns that it should stop:
// a callback with its own context, called with the percentage done.

#include <algorithm>
#include <functional>
#include <utility>

namespace senki {

// Called with 0 to 100, each value at most once and in rising order; returns
// false to stop the job, which then ends as cancelled.
using ProgressCallback = std::function<bool(int percent)>;

// Turns a count of done steps into whole percentages, reporting each new one
// once. Remembers a request to stop.
class ProgressReport {
public:
    ProgressReport(ProgressCallback callback, long long total) : callback_(std::move(callback)), total_(total) {}

    // False once the callback asked to stop.
    bool at(long long done)
    {
        const int percent = total_ > 0 ? int(std::min(100LL, done * 100 / total_)) : 0;
        return report(percent);
    }
    bool finished() { return report(100); }

private:
    bool report(int percent)
    {
        if (percent <= last_)
            return true;
        last_ = percent;
        return !callback_ || callback_(percent);
    }

    ProgressCallback callback_;
    long long total_;
    int last_ = -1;
};

}  // namespace senki
