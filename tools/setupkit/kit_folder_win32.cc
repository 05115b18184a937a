// setupkit's own folder on Windows: the port's (GetModuleFileNameW, in code page 936).
#include "port/own_program_file.h"
#include "tools/setupkit/kit_folder.h"

namespace setupkit {

std::string programFolder(const char* /*invokedAs*/) { return port::programFolder(); }

}  // namespace setupkit
