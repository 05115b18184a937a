// The undo folder's name (see undo_folder.h).
#include "port/undo_folder.h"

#include <cstring>

namespace port {
namespace {

// Folds A to Z alone, whatever the locale; bytes from 0x80 up pass unchanged.
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool isUndoFolderName(const char* component, std::size_t length) {
  while (length > 0 && (component[length - 1] == '.' || component[length - 1] == ' ')) --length;
  // Equal lengths keep the loop inside both names: "Setup.undo. " trims from 12 bytes to 10 and
  // goes on.
  if (length != std::strlen(kUndoFolderName)) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (asciiLower(component[i]) != asciiLower(kUndoFolderName[i])) return false;
  }
  return true;
}

}  // namespace port
