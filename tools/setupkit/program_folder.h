// The folder of setupkit's own program file, where the maker's kit keeps
// the stub beside it.
#pragma once

#include <string>

namespace setupkit {

// The folder, without a trailing separator; empty when it cannot be had.
std::string programFolder();

}  // namespace setupkit
