#include "cli/interrupts.h"

#include <csignal>

namespace senki::cli {

namespace {

volatile std::sig_atomic_t caught = 0;

extern "C" void noteSignal(int signal)
{
    caught = signal;
}

}  // namespace

void catchInterrupts()
{
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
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
