// A directory's entries through FindFirstFileA/FindNextFileA, so names come
// back in code page 936 bytes.
#include <windows.h>

#include <cstdio>

#include "platform/win32/owned.h"
#include "support/tree_walk_listing.h"

namespace testing_support {

std::vector<ListedEntry> listDirectory(const std::string& directory) {
  std::vector<ListedEntry> entries;
  WIN32_FIND_DATAA found;
  const platform::win32::Owned<platform::win32::FileSearch> search(
      FindFirstFileA((directory + "\\*").c_str(), &found));
  if (!search) return entries;
  // FindFirstFileA has already filled `found` with the first entry, so the body must run before
  // FindNextFileA overwrites it.
  do {
    const std::string name = found.cFileName;
    // Listing these would send the recursive walk back into the same directory or up to its
    // parent.
    if (name == "." || name == "..") continue;
    entries.push_back({name, (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
  } while (FindNextFileA(search.get(), &found));
  return entries;
}

std::string joinNative(const std::string& directory, const std::string& name) {
  return directory + "\\" + name;
}

std::string fileStamp(const std::string& nativePath, bool creationTime) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(nativePath.c_str(), GetFileExInfoStandard, &data)) return "<no data>";
  // Joins the two halves into one 64-bit count: high 1 and low 5 give 4294967301.
  const auto time = [](const FILETIME& t) {
    return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  char line[128];
  // When the creation time is not asked for it is printed as 0, so the line keeps its shape and
  // two stamps can still be equal when only that time differs.
  std::snprintf(line, sizeof line, "attributes=%lx modified=%llu created=%llu",
                static_cast<unsigned long>(data.dwFileAttributes), time(data.ftLastWriteTime),
                creationTime ? time(data.ftCreationTime) : 0ull);
  return line;
}

}  // namespace testing_support
