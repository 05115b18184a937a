// setupkit extract: unpacks an archive the way the setup program does.
#pragma once

namespace setupkit {

// setupkit extract [--stop-at K] ARCHIVE DEST
// Runs the ZIP component's extract operation with a console progress handler.
// Prints "progress <percentage>" per notification and finally
// "result <1|0|-1>"; for 0 and -1, one line on standard error says at which
// entry (or input) and why the run failed. With --stop-at K the handler asks
// to stop at its K-th notification. Exit 0 for result 1, 1 for 0, 2 for -1,
// kExitUsage for bad usage.
int runExtract(int argc, char** argv);

}  // namespace setupkit
