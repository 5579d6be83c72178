#include "cli/interrupts.h"

#include "base/stop_signals.h"

#include <csignal>

namespace senki::cli {

namespace {

volatile std::sig_atomic_t caught = 0;

extern "C" void noteSignal(int signal)
{
    if (caught == 0)
        caught = signal;  // the first one tells why the job stopped
}

}  // namespace

void catchInterrupts()
{
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : kStopSignals) {
        // A signal ignored from the start stays ignored: nohup, and a shell's
        // background jobs, ask for the export to go on.
        struct sigaction inherited {};
        if (sigaction(signal, nullptr, &inherited) == 0 && inherited.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

int interruption()
{
    return caught;
}

int interruptedExitCode()
{
    return 128 + caught;
}

}  // namespace senki::cli
