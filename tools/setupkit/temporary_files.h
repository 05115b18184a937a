// The files setupkit writes before renaming them into place. Each is named
// for its run ("<target>.partial-<process id>", with a suffix of its own
// where one run writes two), so builds to one output at the same time never
// write into each other's file, and each is removed when the run ends
// without renaming it: after a failure, on an interrupt (SIGINT, SIGTERM,
// SIGHUP; Ctrl-C or the console closing on Windows) and on memory
// exhaustion. A file left by a run that was killed is removed by the next
// run to the same target once no process has that id.
#pragma once

#include <string>

namespace setupkit {

// The most temporary files one run holds at a time.
inline constexpr int kMaxTemporaryFiles = 4;

// Starts removing this run's temporary files on SIGINT, SIGTERM and SIGHUP
// (then ending with the signal's own status, 128 + its number in a shell),
// or on a console's Ctrl-C, Ctrl-Break or close on Windows (ending with
// STATUS_CONTROL_C_EXIT). Once, before any command runs.
void removeTemporariesOnInterrupt();

// Removes what killed runs left beside `target` (their files with a process
// id no process has now), then gives this run's temporary file for it,
// "<target>.partial-<id><suffix>", remembered until forgetTemporary or
// removeTemporary. Empty when kMaxTemporaryFiles are held already.
std::string temporaryFileFor(const std::string& target, const char* suffix = "");

// Removes the file at `path` and forgets it.
void removeTemporary(const std::string& path);

// Forgets `path` (renamed into place, so no longer this run's to remove).
void forgetTemporary(const std::string& path);

// Removes every temporary file this run holds. Safe in a signal handler.
void removeAllTemporaries();

// True while a process with this id runs (the POSIX or Windows process id).
bool processRunning(unsigned long id);

// This process's id.
unsigned long ownProcessId();

// Removes the file at `path` (a port path); safe in a signal handler.
void unlinkQuietly(const char* path);

}  // namespace setupkit
