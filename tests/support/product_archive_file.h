// The product archive the test programs' constants segment carries, as a
// path the port opens: on Windows (under Wine) the build tree is reached
// through the Z: drive, which maps the build machine's root.
#pragma once

#include <string>

namespace testing_support {

inline std::string productArchivePath() {
  std::string path = BRISOLAN_PRODUCT_ARCHIVE_FILE;
#ifdef _WIN32
  path = "Z:" + path;
#endif
  return path;
}

}  // namespace testing_support
