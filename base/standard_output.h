#pragma once
// Standard output as a program's product: what was printed is out only once
// it is flushed and closed, and a full disk or a reader gone is a failure.

#include "base/error.h"

namespace senki {

// Flushes and closes standard output; fails with the system's reason when
// anything printed could not be written whole.
Result<> closeStandardOutput();

}  // namespace senki
