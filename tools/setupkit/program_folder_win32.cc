// setupkit's own folder on Windows: the port's (GetModuleFileNameW, in code page 936).
#include "port/program_folder.h"
#include "tools/setupkit/program_folder.h"

namespace setupkit {

std::string programFolder(const char* /*invokedAs*/) { return port::programFolder(); }

}  // namespace setupkit
