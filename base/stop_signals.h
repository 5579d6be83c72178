#pragma once
// The signals that end a process unless it catches them: Ctrl+C, kill, a
// closed terminal, the quit key and a reader that went away. A job catches
// them to stop cleanly, and holds them back for the moment in which its file
// takes its name, so that a signal comes either before (and the job leaves
// nothing behind) or after (and the file is whole).

#include <csignal>

namespace senki {

inline constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

// While it lives, the calling thread receives no stop signal: one that comes
// meanwhile is delivered when it goes.
class HeldStopSignals {
public:
    HeldStopSignals();
    ~HeldStopSignals();
    HeldStopSignals(const HeldStopSignals&) = delete;
    HeldStopSignals& operator=(const HeldStopSignals&) = delete;

private:
    sigset_t previous_;
};

// A write past the file-size limit (ulimit -f) fails with EFBIG, as a write
// to a full disk fails with ENOSPC, instead of ending the process with
// SIGXFSZ: the job then removes what it made and says why.
void failWritesPastFileSizeLimit();

}  // namespace senki
