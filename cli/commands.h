#pragma once
// The subcommands of senki-export. Each takes the arguments that follow its
// name and returns the process's exit status.

#include <string>
#include <vector>

namespace senki::cli {

using Arguments = std::vector<std::string>;

int runInfo(const Arguments& args);
int runSnapshot(const Arguments& args);
int runMovie(const Arguments& args);

// Prints "senki-export: message" on standard error and returns 1.
int fail(const std::string& message);

}  // namespace senki::cli
