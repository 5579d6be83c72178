/*
 * Flushes and closes standard output once a command has returned, and turns a failed close into
 * the program's exit status.
 */
#include "cli/standard_output.h"

#include "base/standard_output.h"
#include "cli/command_line.h"
#include "cli/interrupts.h"

#include <cstdio>

namespace senki::cli {

int closeStandardOutput(int status)
{
    const Result<> closed = senki::closeStandardOutput();
    if (closed)
        return status;
    if (interruption() != 0)
        return interruptedExitCode();
    std::fprintf(stderr, "senki-export: cannot write to standard output: %s\n", closed.error().message.c_str());
    // A failed close only turns a success into kFailed; a command that already failed keeps its
    // own status.
    return status == kSucceeded ? kFailed : status;
}

}  // namespace senki::cli
