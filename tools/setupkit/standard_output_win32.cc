// Standard output on Windows: messages to a console as Unicode, redirected
// as UTF-8 bytes; the process's output handle; the C library's stream
// switched to binary so piece writes are not translated.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <climits>
#include <cstdio>
#include <string>

#include "tools/setupkit/standard_output.h"

namespace setupkit {

void writeText(std::FILE* stream, std::string_view utf8) {
  if (utf8.empty() || utf8.size() > INT_MAX) return;
  std::fflush(stream);  // what the C library holds goes first
  const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  if (handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode)) {
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, /*dwFlags=*/0, utf8.data(), size, nullptr, 0);
    if (length > 0) {
      std::wstring wide(static_cast<std::size_t>(length), L'\0');
      MultiByteToWideChar(CP_UTF8, /*dwFlags=*/0, utf8.data(), size, wide.data(), length);
      DWORD written = 0;
      WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written,
                    /*lpReserved=*/nullptr);
      return;
    }
  }
  // Redirected: the UTF-8 bytes, in the stream's own mode.
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

void useBinaryStandardOutput() { _setmode(_fileno(stdout), _O_BINARY); }

port::FileHandle standardOutputHandle() {
  return reinterpret_cast<port::FileHandle>(::GetStdHandle(STD_OUTPUT_HANDLE));
}

}  // namespace setupkit
