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

struct Monitor::State {
  pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t signals[2] = {PTHREAD_COND_INITIALIZER, PTHREAD_COND_INITIALIZER};
};

Monitor::Monitor() : state_(new State) {}
Monitor::~Monitor() {
  pthread_cond_destroy(&state_->signals[0]);
  pthread_cond_destroy(&state_->signals[1]);
  pthread_mutex_destroy(&state_->lock);
  delete state_;
}
void Monitor::lock() { pthread_mutex_lock(&state_->lock); }
void Monitor::unlock() { pthread_mutex_unlock(&state_->lock); }
void Monitor::wait(int which) { pthread_cond_wait(&state_->signals[which], &state_->lock); }
void Monitor::wakeOne(int which) { pthread_cond_signal(&state_->signals[which]); }
void Monitor::wakeAll(int which) { pthread_cond_broadcast(&state_->signals[which]); }

unsigned processorCount() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  const int count = CPU_COUNT(&set);
  return count > 0 ? static_cast<unsigned>(count) : 1;
}

}  // namespace port
