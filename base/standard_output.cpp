/*
 * Reports whether everything printed to standard output reached it, checking the stream's error
 * flag before fclose flushes and closes it.
 */
#include "base/standard_output.h"

#include <cerrno>
#include <cstdio>

namespace senki {

Result<> closeStandardOutput()
{
    // Cleared so a failure that sets no errno gets the generic reason, not a stale one.
    errno = 0;
    const bool failedBefore = std::ferror(stdout) != 0;
    const bool failed = std::fclose(stdout) != 0 || failedBefore;
    const int error = errno;
    if (!failed)
        return {};
    return fail(error != 0 ? systemReason(error) : "the output was cut short");
}

}  // namespace senki
