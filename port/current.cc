// The process-wide current port and the override tests put in place.
#include "port/platform_port.h"
#include "port/port.h"

namespace port {
namespace {

Port* overridePort = nullptr;  // set only by ScopedPortOverride

}  // namespace

Port& current() { return overridePort != nullptr ? *overridePort : platformPort(); }

ScopedPortOverride::ScopedPortOverride(Port& replacement) : previous_(overridePort) {
  overridePort = &replacement;
}

ScopedPortOverride::~ScopedPortOverride() { overridePort = previous_; }

}  // namespace port
