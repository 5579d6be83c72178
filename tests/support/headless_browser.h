#pragma once
// Debian's Chromium, headless and cut off from the network, on a page of
// the tests: a screenshot of it, or its document once its scripts are done.

#include "support/run_program.h"

#include <string>

namespace senki::testing {

// Runs `chromium` on `url` with `what` (--screenshot=FILE --window-size=W,H,
// or --dump-dom) in the new profile folder `profile`.
inline ProgramRun browse(const std::string& chromium, const std::string& profile, const std::string& url,
                         const std::string& what)
{
    return runProgram("'" + chromium +
                      "' --headless --no-sandbox --disable-gpu --disable-quic --no-first-run"
                      " --disable-background-networking --disable-component-update --disable-sync"
                      " --force-device-scale-factor=1 --hide-scrollbars --virtual-time-budget=10000"
                      " --user-data-dir='" +
                      profile + "' " + what + " '" + url + "'");
}

}  // namespace senki::testing
