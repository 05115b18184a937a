// Lays out a version block (see version_block.h). Each node is: its length
// (16 bits, the node with its children), the value's length (in words for
// a text, in bytes otherwise), its type (1 text, 0 binary), its key in
// UTF-16 with a NUL, padding to 32 bits, the value, padding, the children.
#include "maker/program_image/version_block.h"

#include <utility>
#include <vector>

#include "maker/text/utf8.h"
#include "port/little_endian.h"

namespace maker {
namespace {

inline constexpr std::uint32_t kFixedStructVersion = 0x00010000;
inline constexpr std::uint32_t kOsWindows32 = 4;  // VOS__WINDOWS32
inline constexpr std::uint32_t kFileTypeApp = 1;  // VFT_APP

void padTo32(std::string* bytes) {
  while (bytes->size() % 4 != 0) bytes->push_back('\0');
}

// UTF-8 to UTF-16 code units; false for malformed input.
bool utf16Of(const std::string& utf8, std::u16string* out) {
  out->clear();
  for (std::size_t at = 0; at < utf8.size();) {
    std::uint32_t code = 0;
    if (!nextUtf8Point(utf8, &at, &code)) return false;
    if (code >= 0x10000) {
      out->push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
      out->push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      out->push_back(static_cast<char16_t>(code));
    }
  }
  return true;
}

void appendUtf16(std::string* bytes, const std::u16string& text) {
  for (char16_t unit : text) port::appendLe16(bytes, unit);
  port::appendLe16(bytes, 0);
}

// One node: `value` already laid out, its length counted as `valueLength`.
std::string node(const std::u16string& key, bool text, std::uint32_t valueLength,
                 const std::string& value, const std::vector<std::string>& children) {
  std::string out(6, '\0');
  appendUtf16(&out, key);
  padTo32(&out);
  out += value;
  for (const std::string& child : children) {
    padTo32(&out);
    out += child;
  }
  const auto length = static_cast<std::uint32_t>(out.size());
  out[0] = static_cast<char>(length);
  out[1] = static_cast<char>(length >> 8);
  out[2] = static_cast<char>(valueLength);
  out[3] = static_cast<char>(valueLength >> 8);
  out[4] = text ? '\1' : '\0';
  return out;
}

// "080404B0": the language and code page 1200 in hexadecimal, as the string table's key.
std::u16string tableKey(std::uint16_t language) {
  const char* kDigits = "0123456789ABCDEF";
  std::u16string key;
  for (int shift = 12; shift >= 0; shift -= 4) key.push_back(static_cast<char16_t>(kDigits[(language >> shift) & 0xF]));
  return key + u"04B0";
}

}  // namespace

std::string versionText(const std::array<std::uint16_t, 4>& v) {
  return std::to_string(v[0]) + "." + std::to_string(v[1]) + "." + std::to_string(v[2]) + "." +
         std::to_string(v[3]);
}

bool buildVersionBlock(const VersionStrings& strings, std::string* block, std::string* reason) {
  const std::array<std::uint16_t, 4>& v = strings.version;
  std::string fixed;
  for (std::uint32_t word :
       {kFixedFileInfoSignature, kFixedStructVersion, (std::uint32_t{v[0]} << 16) | v[1],
        (std::uint32_t{v[2]} << 16) | v[3], (std::uint32_t{v[0]} << 16) | v[1],
        (std::uint32_t{v[2]} << 16) | v[3], 0u /* flags mask */, 0u /* flags */, kOsWindows32,
        kFileTypeApp, 0u /* subtype */, 0u, 0u /* date */}) {
    port::appendLe32(&fixed, word);
  }

  const std::string version = versionText(v);
  const std::pair<const char16_t*, const std::string*> pairs[] = {
      {u"Comments", &strings.comments},       {u"CompanyName", &strings.company},
      {u"FileDescription", &strings.description}, {u"FileVersion", &version},
      {u"LegalCopyright", &strings.copyright}, {u"ProductName", &strings.productName},
      {u"ProductVersion", &version},
  };
  std::vector<std::string> entries;
  for (const auto& [key, utf8] : pairs) {
    std::u16string value;
    if (!utf16Of(*utf8, &value)) {
      *reason = "a version text is not valid UTF-8";
      return false;
    }
    std::string bytes;
    appendUtf16(&bytes, value);
    entries.push_back(node(key, true, static_cast<std::uint32_t>(value.size() + 1), bytes, {}));
  }
  const std::string table = node(tableKey(strings.language), true, 0, {}, entries);
  const std::string stringInfo = node(u"StringFileInfo", true, 0, {}, {table});
  std::string translation;
  port::appendLe16(&translation, strings.language);
  port::appendLe16(&translation, 0x04B0);
  const std::string var = node(u"Translation", false, 4, translation, {});
  const std::string varInfo = node(u"VarFileInfo", true, 0, {}, {var});
  *block = node(u"VS_VERSION_INFO", false, static_cast<std::uint32_t>(fixed.size()), fixed,
                {stringInfo, varInfo});
  if (block->size() >= 0x10000) {
    *reason = "the version texts are too long (the version block holds under 64 KiB)";
    return false;
  }
  return true;
}

}  // namespace maker
