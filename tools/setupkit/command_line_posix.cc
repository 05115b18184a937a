// setupkit's arguments on POSIX: the bytes as given (see command_line.h).
#include "tools/setupkit/command_line.h"

namespace setupkit {

bool commandLineArguments(int argc, char** argv, std::vector<std::string>* arguments, int* bad) {
  *bad = 0;
  arguments->assign(argv + (argc > 0 ? 1 : 0), argv + argc);
  return true;
}

}  // namespace setupkit
