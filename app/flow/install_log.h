// The install's log (/LOG=FILE): one line per step, in UTF-8, written to
// the file as each step begins or ends, so a run that is killed leaves the
// steps it took. The lines name the install folder and, for a failure, the
// message the window would show, with the system's reason.
#pragma once

#include <string>

#include "port/port.h"

namespace app::flow {

class InstallLog {
 public:
  // Creates (or empties) the file at `path`, a code page 936 path. Check
  // opened() before use: a log that cannot be made is the command line's
  // fault, and the run ends before anything is written.
  explicit InstallLog(const std::string& path);
  ~InstallLog();
  InstallLog(const InstallLog&) = delete;
  InstallLog& operator=(const InstallLog&) = delete;

  bool opened() const { return file_ != port::kInvalidHandle; }

  // Writes `text` (code page 936; a multi-line message is written as one
  // line per line, indented) and a line end. A text code page 936 cannot
  // read is written byte for byte as \xNN.
  void line(const std::string& text);

 private:
  port::FileHandle file_ = port::kInvalidHandle;
};

// Writes `text` to `log` when there is one.
inline void logLine(InstallLog* log, const std::string& text) {
  if (log != nullptr) log->line(text);
}

// The UTF-8 form of a code page 936 text; bytes that are no character come
// out as \xNN. For the log, and for its tests.
std::string utf8FromCodePage936(const std::string& text);

}  // namespace app::flow
