#pragma once
// A stop signal during a job (Ctrl+C, kill, a closed terminal, the quit key, a
// reader gone from a pipe: base/stop_signals.h): the signal only raises a
// flag, the job's progress callback sees it and stops the job, which removes
// what it made; the program then ends with 128 + the signal's number. A
// signal that comes once the job's file has taken its name is too late to
// undo it: the file is whole, and the program ends as it would have. A
// signal that the program was started with ignored (nohup) stays ignored.

namespace senki::cli {

void catchInterrupts();
// The signal that asked the job to stop, or 0.
int interruption();
// What the program returns after `interruption()`: 128 + the signal's number.
int interruptedExitCode();

}  // namespace senki::cli
