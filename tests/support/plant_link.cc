/*
 * Asks the platform for a link, then inspects the link path itself, so the answer rests on what is
 * there afterwards.
 */
#include "support/plant_link.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace testing_support {

bool plantLink(const std::string& link, const std::string& target, bool directory) {
#ifdef _WIN32
  DWORD flags = SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE;
  // Windows has separate link kinds for files and directories; POSIX links have one, so the
  // argument is unused there.
  if (directory) flags |= SYMBOLIC_LINK_FLAG_DIRECTORY;
  ::CreateSymbolicLinkA(link.c_str(), target.c_str(), flags);
  const DWORD attributes = ::GetFileAttributesA(link.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
#else
  (void)directory;
  struct stat info {};
  return ::symlink(target.c_str(), link.c_str()) == 0 && ::lstat(link.c_str(), &info) == 0 &&
         S_ISLNK(info.st_mode);
#endif
}

}  // namespace testing_support
