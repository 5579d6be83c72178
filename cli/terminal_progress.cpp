/*
 * Draws a one-line progress bar on standard error and overwrites it in place with a carriage
 * return on each update. The line is ended with a newline once, either by finish or by the
 * destructor, and only if something was drawn.
 */
#include "cli/terminal_progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <unistd.h>

namespace senki::cli {

namespace {
constexpr int kBarWidth = 30;
}

TerminalProgress::TerminalProgress(std::string stage)
    : stage_(std::move(stage)),
      enabled_(::isatty(STDERR_FILENO) == 1),
      start_(std::chrono::steady_clock::now())
{
}

TerminalProgress::~TerminalProgress()
{
    finish();
}

void TerminalProgress::update(int percent)
{
    if (!enabled_)
        return;
    percent = std::clamp(percent, 0, 100);
    const auto now = std::chrono::steady_clock::now();
    // Skips a repeat of the last percentage, and any redraw within 100 ms of the one before,
    // except that 100% is never held back by time.
    if (percent == lastPercent_ || (percent < 100 && drawn_ && now - lastDraw_ < std::chrono::milliseconds(100)))
        return;
    lastPercent_ = percent;
    lastDraw_ = now;
    drawn_ = true;

    const double elapsed = std::chrono::duration<double>(now - start_).count();
    char left[32] = "--:--";
    if (percent > 0) {
        // Time left extrapolates the rate so far: 30 s elapsed at 25% gives 30 × 75 / 25 = 90 s,
        // shown as 1:30.
        const int seconds = int(std::lround(elapsed * (100 - percent) / percent));
        std::snprintf(left, sizeof left, "%d:%02d", seconds / 60, seconds % 60);
    }
    // Integer share of the 30 columns: 50% fills 15 and 99% fills 29.
    const int filled = percent * kBarWidth / 100;
    std::fprintf(stderr, "\r%s [%s%s] %3d%%  %s left ", stage_.c_str(), std::string(std::size_t(filled), '#').c_str(),
                 std::string(std::size_t(kBarWidth - filled), '.').c_str(), percent, left);
    std::fflush(stderr);
}

void TerminalProgress::finish()
{
    if (enabled_ && drawn_) {
        std::fputc('\n', stderr);
        drawn_ = false;
    }
}

}  // namespace senki::cli
