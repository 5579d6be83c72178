#pragma once
// The commands of senki-export. Each takes the arguments that follow its
// name and returns the process's exit status.

#include "cli/command_line.h"

namespace senki::cli {

int runInfo(const Arguments& arguments);
int runSnapshot(const Arguments& arguments);
int runMovie(const Arguments& arguments);
int runHtml(const Arguments& arguments);
int runDiff(const Arguments& arguments);
int runChronicle(const Arguments& arguments);

}  // namespace senki::cli
