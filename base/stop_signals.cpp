/*
 * Blocks the stop signals on the calling thread for an object's lifetime, restoring the saved mask
 * afterwards, and ignores SIGXFSZ process-wide.
 */
#include "base/stop_signals.h"

#include <pthread.h>

namespace senki {

HeldStopSignals::HeldStopSignals()
{
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : kStopSignals)
        sigaddset(&held, signal);
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
}

HeldStopSignals::~HeldStopSignals()
{
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void failWritesPastFileSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace senki
