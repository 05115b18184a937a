// Threads for work beside the caller's, with a small stack: a 32-bit setup
// program near the largest that installs has little address space to spare,
// and a thread's whole stack reservation is taken from it at its start. And
// the lock they share work under, made of the system's own (small in the
// setup program's image).
#pragma once

#include <cstddef>
#include <cstdint>

namespace port {

// The stack a worker reserves unless told otherwise: enough for inflating
// and checksumming, a sixteenth of the usual reservation.
inline constexpr std::size_t kWorkerStack = 128 * 1024;

// One thread running `run(argument)`. The thread is joined by join() or by
// the destructor; a WorkerThread is moved nowhere.
class WorkerThread {
 public:
  WorkerThread() = default;
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;
  ~WorkerThread() { join(); }

  // Starts the thread with `stackBytes` of stack reserved (not committed):
  // false, and nothing started, when the system gives no thread.
  bool start(void (*run)(void*), void* argument, std::size_t stackBytes = kWorkerStack);

  // Waits for the thread's end (nothing happens when none was started).
  void join();

 private:
  std::uintptr_t thread_ = 0;  // a HANDLE on Windows, a pthread_t on POSIX
  bool started_ = false;
};

// A lock with two signals to wait for under it, for the state worker
// threads share (a slim reader/writer lock and condition variables on
// Windows, a pthread mutex and conditions on POSIX).
class Monitor {
 public:
  Monitor();
  ~Monitor();
  Monitor(const Monitor&) = delete;
  Monitor& operator=(const Monitor&) = delete;

  void lock();
  void unlock();
  // With the lock held: releases it until signal `which` (0 or 1) is
  // raised, or spuriously, and takes it again.
  void wait(int which);
  void wakeOne(int which);
  void wakeAll(int which);

 private:
  struct State;
  State* state_;
};

// Holds a monitor's lock for a scope.
class MonitorLock {
 public:
  explicit MonitorLock(Monitor& monitor) : monitor_(monitor) { monitor_.lock(); }
  ~MonitorLock() { monitor_.unlock(); }
  MonitorLock(const MonitorLock&) = delete;
  MonitorLock& operator=(const MonitorLock&) = delete;

 private:
  Monitor& monitor_;
};

// The processors this process may run on (its affinity, so `taskset` and
// the job's limits count), at least 1.
unsigned processorCount();

}  // namespace port
