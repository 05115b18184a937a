// The version block (RT_VERSION, VS_VERSIONINFO) of a maker's setup program:
// the fixed part with the file and product versions (flags 0, operating
// system 4, file type 1), one string table for the product's first
// language in UTF-16 ("080404B0" for Chinese, Simplified; "040904B0" for
// English) with Comments, CompanyName, FileDescription, FileVersion,
// LegalCopyright, ProductName and ProductVersion, and the one translation,
// that language and code page 1200 (0x04B0).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace maker {

inline constexpr std::uint16_t kVersionLanguage = 0x0804;  // Chinese (Simplified, PRC)
inline constexpr std::uint32_t kFixedFileInfoSignature = 0xFEEF04BD;  // VS_FIXEDFILEINFO's first field

struct VersionStrings {
  std::array<std::uint16_t, 4> version;  // a.b.c.d
  std::string productName, description, company, copyright, comments;  // UTF-8
  std::uint16_t language = kVersionLanguage;  // the string table's and the translation's
};

// "a.b.c.d", as FileVersion and ProductVersion give it.
std::string versionText(const std::array<std::uint16_t, 4>& version);

// The block's bytes. False, with *reason, when a text is not valid UTF-8 or
// the block would be 64 KiB or more.
bool buildVersionBlock(const VersionStrings& strings, std::string* block, std::string* reason);

}  // namespace maker
