// setupkit's own folder on Windows: the port's, from GetModuleFileNameA.
#include "port/program_folder.h"
#include "tools/setupkit/program_folder.h"

namespace setupkit {

std::string programFolder(const char* /*invokedAs*/) { return port::programFolder(); }

}  // namespace setupkit
