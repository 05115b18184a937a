// Interrupts and process ids on POSIX: the signal handler removes this run's
// temporary files, then the signal is raised again with its default action,
// so the process ends as that signal ends it (a shell reports 128 + N).
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "tools/setupkit/temporary_files.h"

namespace setupkit {
namespace {

void onInterrupt(int signal) {
  const int saved = errno;
  removeAllTemporaries();
  errno = saved;
  // SA_RESETHAND restored the default action; the signal is blocked until
  // this handler returns, when it ends the process.
  ::raise(signal);
}

}  // namespace

void removeTemporariesOnInterrupt() {
  struct sigaction action = {};
  action.sa_handler = onInterrupt;
  action.sa_flags = static_cast<int>(SA_RESETHAND);
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    sigaddset(&action.sa_mask, signal);  // one handler at a time
  }
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

bool processRunning(unsigned long id) {
  return ::kill(static_cast<pid_t>(id), 0) == 0 || errno == EPERM;
}

unsigned long ownProcessId() { return static_cast<unsigned long>(::getpid()); }

void unlinkQuietly(const char* path) { ::unlink(path); }

}  // namespace setupkit
