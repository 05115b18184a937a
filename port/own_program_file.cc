#include "port/own_program_file.h"

#include "port/characters.h"

namespace port {

std::string folderOfPath(std::string_view path) {
  std::size_t through = 0;  // bytes up to and with the last separator
  for (std::size_t at = 0; at < path.size(); at += characterLength(path.data(), at, path.size())) {
    const char character = singleByteAt(path.data(), at, path.size());
    if (character == '\\' || character == '/') through = at + 1;
  }
  return std::string(path.substr(0, through));
}

}  // namespace port
