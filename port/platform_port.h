// The platform's own port, defined by port_win32.cc or port_posix.cc;
// port::current() returns it unless a test has put another in place.
#pragma once

#include "port/port.h"

namespace port {

Port& platformPort();

}  // namespace port
