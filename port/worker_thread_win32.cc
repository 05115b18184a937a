// Worker threads on Windows: CreateThread with the stack size taken as the
// reservation (otherwise it is the commit, and the reservation the
// program's default, a megabyte or more per thread).
#include <windows.h>

#include "port/worker_thread.h"

namespace port {
namespace {

struct Start {
  void (*run)(void*);
  void* argument;
};

DWORD WINAPI runStart(void* start) {
  const Start what = *static_cast<Start*>(start);
  delete static_cast<Start*>(start);
  what.run(what.argument);
  return 0;
}

}  // namespace

bool WorkerThread::start(void (*run)(void*), void* argument, std::size_t stackBytes) {
  if (started_) return false;
  auto* begin = new Start{run, argument};
  HANDLE thread = CreateThread(/*lpThreadAttributes=*/nullptr, stackBytes, runStart, begin,
                               STACK_SIZE_PARAM_IS_A_RESERVATION, /*lpThreadId=*/nullptr);
  if (thread == nullptr) {
    delete begin;
    return false;
  }
  thread_ = reinterpret_cast<std::uintptr_t>(thread);
  started_ = true;
  return true;
}

void WorkerThread::join() {
  if (!started_) return;
  HANDLE thread = reinterpret_cast<HANDLE>(thread_);
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  started_ = false;
}

struct Monitor::State {
  SRWLOCK lock = SRWLOCK_INIT;
  CONDITION_VARIABLE signals[2] = {CONDITION_VARIABLE_INIT, CONDITION_VARIABLE_INIT};
};

Monitor::Monitor() : state_(new State) {}
Monitor::~Monitor() { delete state_; }
void Monitor::lock() { AcquireSRWLockExclusive(&state_->lock); }
void Monitor::unlock() { ReleaseSRWLockExclusive(&state_->lock); }
void Monitor::wait(int which) {
  SleepConditionVariableSRW(&state_->signals[which], &state_->lock, INFINITE, /*Flags=*/0);
}
void Monitor::wakeOne(int which) { WakeConditionVariable(&state_->signals[which]); }
void Monitor::wakeAll(int which) { WakeAllConditionVariable(&state_->signals[which]); }

unsigned processorCount() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &process, &system) || process == 0) {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors > 0 ? info.dwNumberOfProcessors : 1;
  }
  unsigned count = 0;
  for (DWORD_PTR bits = process; bits != 0; bits &= bits - 1) ++count;
  return count;
}

}  // namespace port
