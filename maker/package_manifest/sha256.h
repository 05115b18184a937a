// SHA-256 (FIPS 180-4) over bytes given in pieces, for the package
// manager's manifest, which names the setup program by its digest.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace maker {

class Sha256 {
 public:
  Sha256();
  void add(const std::uint8_t* bytes, std::size_t count);
  // The digest of everything added; the object is spent afterwards.
  std::array<std::uint8_t, 32> finish();

 private:
  void block(const std::uint8_t* bytes);

  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> pending_{};
  std::size_t pendingCount_ = 0;
  std::uint64_t totalBytes_ = 0;
};

// The digest as 64 upper-case hexadecimal digits.
std::string upperHex(const std::array<std::uint8_t, 32>& digest);

// The upper-case hex digest of the file at `path`, read in pieces through
// the port. False, with *error naming the step, the path and the system's
// reason, when it cannot be read.
bool sha256OfFile(const std::string& path, std::string* hex, std::string* error);

}  // namespace maker
