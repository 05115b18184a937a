// The undo folder's name (see undo_folder.h).
#include "port/undo_folder.h"

#include <cstring>

#include "port/characters.h"

namespace port {
namespace {

// True when the component is `name` as Windows reads names.
bool namesAs(const char* component, std::size_t length, const char* name) {
  while (length > 0 && (component[length - 1] == '.' || component[length - 1] == ' ')) --length;
  if (length != std::strlen(name)) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (asciiLower(component[i]) != asciiLower(name[i])) return false;
  }
  return true;
}

}  // namespace

bool isUndoFolderName(const char* component, std::size_t length) {
  return namesAs(component, length, kUndoFolderName);
}

bool isArchiveFileName(const char* component, std::size_t length) {
  return namesAs(component, length, kArchiveFileName);
}

}  // namespace port
