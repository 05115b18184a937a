// Writing a file in order (see output_file.h).
#include "maker/files/output_file.h"

#include <algorithm>

#include "maker/files/file_bytes.h"

namespace maker {

OutputFile::~OutputFile() {
  if (handle_ != port::kInvalidHandle) port::current().close(handle_);
}

bool OutputFile::create() {
  handle_ = port::current().createForWrite(path_, port::kAttrNormal);
  return handle_ != port::kInvalidHandle || fail("cannot create");
}

bool OutputFile::write(const char* bytes, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const std::uint32_t piece = static_cast<std::uint32_t>(std::min<std::size_t>(size - done, 1u << 24));
    std::uint32_t written = 0;
    if (!port::current().write(handle_, bytes + done, piece, &written)) return fail("cannot write");
    // A short write (a full disk on POSIX) is followed by another, which
    // fails with the system's reason.
    if (written == 0) {
      *error_ = std::string("cannot write ") + path_ + ": the system wrote nothing more";
      return false;
    }
    done += written;
  }
  return true;
}

bool OutputFile::rewrite(std::uint64_t at, const std::string& bytes) {
  port::Port& os = port::current();
  return (os.seek(handle_, static_cast<std::int32_t>(at), port::SeekOrigin::kStart, nullptr) ||
          fail("cannot seek in")) &&
         write(bytes) &&
         (os.seek(handle_, 0, port::SeekOrigin::kEnd, nullptr) || fail("cannot seek in"));
}

bool OutputFile::close() {
  const bool closed = port::current().close(handle_);
  handle_ = port::kInvalidHandle;
  return closed || fail("cannot close");
}

bool OutputFile::fail(const char* step) {
  *error_ = portErrorText(step, path_);
  return false;
}

}  // namespace maker
