// Shared helpers of the reader's tests: opening forged archives, reading an
// entry whole through memory extraction, and calendar file times.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "port/port.h"
#include "unzip/archive.h"

namespace reader_test {

// Closes the handle when the test ends.
class OpenArchive {
 public:
  explicit OpenArchive(unzip::ArchiveHandle* handle) : handle_(handle) {}
  ~OpenArchive() {
    if (handle_ != nullptr) unzip::archiveClose(handle_);
  }
  OpenArchive(const OpenArchive&) = delete;
  OpenArchive& operator=(const OpenArchive&) = delete;
  unzip::ArchiveHandle* get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  unzip::ArchiveHandle* handle_;
};

inline unzip::ArchiveHandle* openMemory(const std::string& bytes) {
  return unzip::archiveOpen(bytes.data(), static_cast<std::uint32_t>(bytes.size()),
                            unzip::KIND_MEMORY);
}

inline unzip::ArchiveHandle* openFile(const std::string& path) {
  return unzip::archiveOpen(path.c_str(), 0, unzip::KIND_FILE_NAME);
}

// Entry `index` read through memory extraction in pieces of `piece` bytes:
// the codes of every call and the bytes placed (worked out from the entry's
// uncompressed size, as a caller does).
struct MemoryRead {
  std::vector<unzip::ArchiveResult> codes;
  std::string data;
};

inline MemoryRead readThroughMemory(unzip::ArchiveHandle* handle, std::int32_t index,
                                    std::uint32_t piece, std::uint32_t uncompressedSize) {
  MemoryRead result;
  std::string buffer(piece, '\0');
  for (int guard = 0; guard < 100000; ++guard) {
    const unzip::ArchiveResult code =
        unzip::archiveExtractEntry(handle, index, buffer.data(), piece, unzip::KIND_MEMORY);
    result.codes.push_back(code);
    if (code != unzip::ARC_MORE_DATA) break;
    const std::size_t remaining = uncompressedSize - result.data.size();
    result.data.append(buffer, 0, remaining < piece ? remaining : piece);
  }
  return result;
}

inline port::FileTime fileTimeOf(int year, int month, int day, int hour, int minute,
                                 int second) {
  port::UtcTime utc{static_cast<std::uint16_t>(year),   static_cast<std::uint16_t>(month),
                    static_cast<std::uint16_t>(day),    static_cast<std::uint16_t>(hour),
                    static_cast<std::uint16_t>(minute), static_cast<std::uint16_t>(second),
                    0};
  port::FileTime time = 0;
  port::utcTimeToFileTime(utc, &time);
  return time;
}

inline port::FileTime fileTimeOfUnix(std::int64_t seconds) {
  port::FileTime time = 0;
  port::unixTimeToFileTime(seconds, &time);
  return time;
}

// Text of `count` bytes that deflates to something much smaller.
inline std::string sampleText(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; text.size() < count; ++i) {
    text += "line " + std::to_string(i) + " of the sample text\n";
  }
  text.resize(count);
  return text;
}

// `count` bytes that hardly compress (a fixed pseudo-random sequence).
inline std::string noisyBytes(std::size_t count) {
  std::string bytes(count, '\0');
  std::uint32_t state = 12345;
  for (char& byte : bytes) {
    state = state * 1103515245u + 12345u;
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

}  // namespace reader_test
