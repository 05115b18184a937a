// An archive file read in pieces (see archive_file.h).
#include "maker/archive/archive_file.h"

#include <algorithm>

#include "maker/files/file_bytes.h"

namespace maker {

// Holds one open handle from open() until destruction, which also closes it when open() fails
// after the handle was obtained. Each read seeks first, so reads may come in any order. open() has
// to succeed before bytes can be read, as the size stays 0 until then.
ArchiveFile::~ArchiveFile() {
  if (handle_ != port::kInvalidHandle) port::current().close(handle_);
}

bool ArchiveFile::open(const std::string& path, std::string* error) {
  port::Port& os = port::current();
  path_ = path;
  handle_ = os.openForRead(path.c_str());
  if (handle_ == port::kInvalidHandle) {
    *error = portErrorText("cannot open", path);
    return false;
  }
  std::uint32_t size = 0;
  if (!os.seek(handle_, 0, port::SeekOrigin::kEnd, &size)) {
    *error = portErrorText("cannot find the size of", path) + " (it may be 2 GiB or larger)";
    return false;
  }
  size_ = size;
  return true;
}

bool ArchiveFile::read(std::uint64_t at, std::size_t count, std::uint8_t* out) {
  port::Port& os = port::current();
  if (at + count > size_ ||
      !os.seek(handle_, static_cast<std::int32_t>(at), port::SeekOrigin::kStart, nullptr)) {
    return fail(portErrorText("cannot seek in", path_));
  }
  for (std::size_t done = 0; done < count;) {
    const std::size_t left = count - done;
    std::uint32_t got = 0;
    // The port takes a 32-bit count, so a larger request is split into reads of at most 1 GiB.
    if (!os.read(handle_, out + done, static_cast<std::uint32_t>(std::min<std::size_t>(left, 1u << 30)),
                 &got)) {
      return fail(portErrorText("cannot read", path_));
    }
    // A read that succeeds with 0 bytes means the end of the file; without this test the loop
    // would never finish.
    if (got == 0) return fail("cannot read " + path_ + ": the file got shorter while it was read");
    done += got;
  }
  return true;
}

bool ArchiveFile::fail(std::string why) {
  if (error_.empty()) error_ = std::move(why);
  return false;
}

}  // namespace maker
