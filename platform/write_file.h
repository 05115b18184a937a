// The platform's write-to-file command: writes one or more byte blocks, in
// order, to a file created anew. The setup flow writes the carried archive
// to the install directory with it, straight from where the image holds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

namespace platform {

// Writes to `fileName` the bytes of each byte block in `byteBlocks`, in
// order. Each element is a stored byte-block value: the address of its head
// (4-byte dimension count, signed little-endian 32-bit element count, then
// the bytes). Only the element count is read; the head is not written.
//
// The file is created anew through port::current() (an existing one is
// truncated), shared with nobody while open, with normal attributes. Each
// block with an element count above 0 goes out in one write request of that
// length. Returns true when every block was written whole and the file
// closed. Returns false:
//   - for a null or empty name: nothing is created;
//   - when the file cannot be created (missing directory, access denied, a
//     read-only file or one open in another program): an existing file stays
//     as it was;
//   - when a write fails or writes short (a full disk, a device error): the
//     file is closed and keeps what was written;
//   - when the close fails: the file keeps what was written.
// Nothing is shown to the user.
bool writeToFile(const char* fileName, const std::uint8_t* const* byteBlocks,
                 std::size_t blockCount);

inline bool writeToFile(const char* fileName,
                        std::initializer_list<const std::uint8_t*> byteBlocks) {
  return writeToFile(fileName, byteBlocks.begin(), byteBlocks.size());
}

// How far a write got, for a caller that cleans up after a failure.
enum class WriteStage {
  kWritten,      // true above
  kNotCreated,   // nothing created; anything at the name is as it was
  kNotFinished,  // the file was created or truncated and holds only part
};

// writeToFile, telling how far it got. `*error` gets the port's error code
// of the failure (0 on success, for an empty name, and for a short write
// that the system reported as a success).
WriteStage writeToFileStaged(const char* fileName, const std::uint8_t* const* byteBlocks,
                             std::size_t blockCount, std::uint32_t* error);

}  // namespace platform
