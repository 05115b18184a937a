// Worker threads on POSIX: pthreads with the stack size set.
#include "port/worker_thread.h"

#include <pthread.h>
#include <sched.h>

#include <climits>

namespace port {
namespace {

struct Start {
  void (*run)(void*);
  void* argument;
};

void* runStart(void* start) {
  const Start what = *static_cast<Start*>(start);
  delete static_cast<Start*>(start);
  what.run(what.argument);
  return nullptr;
}

}  // namespace

bool WorkerThread::start(void (*run)(void*), void* argument, std::size_t stackBytes) {
  if (started_) return false;
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  const auto smallest = static_cast<std::size_t>(PTHREAD_STACK_MIN);
  if (stackBytes < smallest) stackBytes = smallest;
  pthread_attr_setstacksize(&attributes, stackBytes);
  auto* begin = new Start{run, argument};
  pthread_t thread{};
  const bool ok = pthread_create(&thread, &attributes, runStart, begin) == 0;
  pthread_attr_destroy(&attributes);
  if (!ok) {
    delete begin;
    return false;
  }
  thread_ = static_cast<std::uintptr_t>(thread);
  started_ = true;
  return true;
}

void WorkerThread::join() {
  if (!started_) return;
  pthread_join(static_cast<pthread_t>(thread_), nullptr);
  started_ = false;
}

unsigned processorCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  const int count = CPU_COUNT(&set);
  return count > 0 ? static_cast<unsigned>(count) : 1;
}

}  // namespace port
