// The undo folder's name (see undo_folder.h).
#include "port/undo_folder.h"

#include <cstring>

#include "port/characters.h"

namespace port {

bool isUndoFolderName(const char* component, std::size_t length) {
  while (length > 0 && (component[length - 1] == '.' || component[length - 1] == ' ')) --length;
  if (length != std::strlen(kUndoFolderName)) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (asciiLower(component[i]) != asciiLower(kUndoFolderName[i])) return false;
  }
  return true;
}

}  // namespace port
