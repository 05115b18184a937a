// The folder of setupkit's own program file, where the maker's kit keeps
// the stub beside it.
#pragma once

#include <string>

namespace setupkit {

// The folder, ending with its separator: the system's record of the running
// program, else the folder in `invokedAs` (main's argv[0]) when it names one;
// empty when neither tells.
std::string programFolder(const char* invokedAs);

}  // namespace setupkit
