// Alignment of the parts of the program image the maker's side lays out
// (sections, resource data).
#pragma once

#include <cstdint>

namespace maker {

// `value` rounded up to a multiple of `alignment`.
inline std::uint64_t alignUp(std::uint64_t value, std::uint64_t alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

}  // namespace maker
