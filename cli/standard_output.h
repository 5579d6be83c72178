#pragma once
// Standard output carries what info and diff report, and every command's
// summary: a report that could not be written whole (a full disk, a closed
// pipe) is a failure, never a success with a short report.

namespace senki::cli {

// What the program returns once its command returned `status`: standard
// output flushed and closed, or, when that fails, 128 + SIGPIPE for a reader
// that went away (as a program killed by it would), otherwise the failure
// told on standard error and kFailed.
int closeStandardOutput(int status);

}  // namespace senki::cli
