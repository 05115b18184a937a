// Every failure of setupkit ends as a message and exit code 1, never in an
// abort: what a command throws (memory exhausted, a thread that could not
// be started) on its own thread is caught where the command runs; on
// another thread it reaches the terminate handler. Either way this run's
// temporary files go first.
#pragma once

#include "tools/setupkit/commands.h"

namespace setupkit {

// Sets the terminate handler that reports and ends with exit code 1.
void reportUncaughtFailures();

// Runs the command; what it throws is printed as "setupkit <command>: ..."
// and gives 1.
int runCaught(const Command& command, int argc, char** argv);

}  // namespace setupkit
