// A small file written or read whole in one go, through port::current():
// the undo folder's lists and the install record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Creates `file` anew with `bytes` in one write request, flushes it to the
// disk and closes it.
// False with the port's error in `*error` (0 for a short write) when any
// step fails; the file may then exist and hold part of the bytes.
bool writeWholeFile(const std::string& file, const std::string& bytes, std::uint32_t* error);

// The file's bytes; none, with the port's error in `*error`, when it cannot
// be opened or read.
std::optional<std::string> readWholeFile(const std::string& file, std::uint32_t* error);

}  // namespace platform
