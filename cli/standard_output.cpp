#include "cli/standard_output.h"

#include "base/error.h"
#include "cli/command_line.h"
#include "cli/interrupts.h"

#include <cerrno>
#include <cstdio>

namespace senki::cli {

int closeStandardOutput(int status)
{
    errno = 0;
    const bool failedBefore = std::ferror(stdout) != 0;
    const bool failed = std::fclose(stdout) != 0 || failedBefore;
    const int error = errno;
    if (!failed)
        return status;
    if (interruption() != 0)
        return interruptedExitCode();
    std::fprintf(stderr, "senki-export: cannot write to standard output: %s\n",
                 error != 0 ? systemReason(error).c_str() : "the output was cut short");
    return status == kSucceeded ? kFailed : status;
}

}  // namespace senki::cli
