#pragma once
// Ctrl+C and SIGTERM during a job: the signal only raises a flag, the job's
// progress callback sees it and stops the job, which removes what it made;
// the program then ends with 128 + the signal's number.

namespace senki::cli {

void catchInterrupts();
// The signal that asked the job to stop, or 0.
int interruption();
// What the program returns after `interruption()`: 130 for SIGINT, 143 for SIGTERM.
int interruptedExitCode();

}  // namespace senki::cli
