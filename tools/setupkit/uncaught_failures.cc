// Failures no command returns (see uncaught_failures.h).
#include "tools/setupkit/uncaught_failures.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include "tools/setupkit/temporary_files.h"

namespace setupkit {
namespace {

const char* runningCommand = "";

// Plain stdio: the message must get out with no memory to spare.
void reportUncaught(const char* what, bool memory) {
  removeAllTemporaries();
  const bool writesInPlace =
      std::strcmp(runningCommand, "extract") == 0 || std::strcmp(runningCommand, "cat") == 0;
  std::fprintf(stderr, "setupkit %s: %s%s; %s\n", runningCommand,
               memory ? "not enough memory: " : "cannot go on: ", what,
               writesInPlace ? "stopped" : "nothing was written");
}

void reportCurrentException() {
  try {
    throw;
  } catch (const std::bad_alloc& failure) {
    reportUncaught(failure.what(), true);
  } catch (const std::exception& failure) {
    reportUncaught(failure.what(), false);
  } catch (...) {
    reportUncaught("an unknown failure", false);
  }
}

[[noreturn]] void onTerminate() {
  if (std::current_exception()) {
    reportCurrentException();
  } else {
    // Thrown on a thread of its own, or during another's unwinding.
    reportUncaught("a failure on one of its threads (most likely memory exhausted)", false);
  }
  std::_Exit(1);
}

}  // namespace

int runCaught(const Command& command, int argc, char** argv) {
  runningCommand = command.name;
  try {
    return command.run(argc, argv);
  } catch (...) {
    reportCurrentException();
    return 1;
  }
}

void reportUncaughtFailures() { std::set_terminate(onTerminate); }

}  // namespace setupkit
