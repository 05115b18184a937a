// Values of properties: the stored form a window definition holds (Setting,
// all constexpr) and the live form that getProperty/setProperty carry
// (Value, which owns its text). Colours are 0x00BBGGRR; kDefaultColour is
// the sentinel whose meaning each property gives (button face, no colour).
//
// Sections: colours; value types; stored settings; live values.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// ---- Colours -------------------------------------------------------------------

using Colour = std::uint32_t;
inline constexpr Colour kDefaultColour = 0xFF000000;

constexpr Colour rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return Colour{red} | (Colour{green} << 8) | (Colour{blue} << 16);
}
constexpr std::uint8_t redOf(Colour colour) { return static_cast<std::uint8_t>(colour); }
constexpr std::uint8_t greenOf(Colour colour) { return static_cast<std::uint8_t>(colour >> 8); }
constexpr std::uint8_t blueOf(Colour colour) { return static_cast<std::uint8_t>(colour >> 16); }

// ---- Value types ---------------------------------------------------------------

enum class ValueType : std::uint8_t {
  kNone,     // an absent value (an operation that returned none)
  kInteger,  // signed 32-bit
  kLogical,  // true or false
  kColour,   // 0x00BBGGRR or kDefaultColour
  kText,     // code page 936 bytes
  kBytes,    // a stored file (a picture, a sound, a font); empty means none
};

// ---- Stored settings -----------------------------------------------------------

// One property of a definition, by number. Only the member that the type
// names is meaningful.
struct Setting {
  std::int32_t number;
  ValueType type;
  std::uint32_t bits;              // kInteger (two's complement), kLogical (0, 1), kColour
  const char* text;                // kText: NUL-terminated code page 936 bytes
  std::span<const std::uint8_t> bytes;  // kBytes: the file's bytes

  constexpr std::int32_t integer() const { return static_cast<std::int32_t>(bits); }
  constexpr bool logical() const { return bits != 0; }
};

constexpr Setting integerSetting(std::int32_t number, std::int32_t value) {
  return {number, ValueType::kInteger, static_cast<std::uint32_t>(value), nullptr, {}};
}
constexpr Setting logicalSetting(std::int32_t number, bool value) {
  return {number, ValueType::kLogical, value ? 1u : 0u, nullptr, {}};
}
constexpr Setting colourSetting(std::int32_t number, Colour value) {
  return {number, ValueType::kColour, value, nullptr, {}};
}
constexpr Setting textSetting(std::int32_t number, const char* value) {
  return {number, ValueType::kText, 0, value, {}};
}
constexpr Setting bytesSetting(std::int32_t number, std::span<const std::uint8_t> file) {
  return {number, ValueType::kBytes, 0, nullptr, file};
}

// ---- Live values ---------------------------------------------------------------

// What getProperty returns and setProperty takes. A text is a copy owned by
// the value; stored bytes are referred to, since they live as long as the
// program.
struct Value {
  ValueType type = ValueType::kNone;
  std::uint32_t bits = 0;
  std::string text;
  std::span<const std::uint8_t> bytes;

  static Value none() { return {}; }
  static Value integer(std::int32_t value) {
    return {ValueType::kInteger, static_cast<std::uint32_t>(value), {}, {}};
  }
  static Value logical(bool value) { return {ValueType::kLogical, value ? 1u : 0u, {}, {}}; }
  static Value colour(Colour value) { return {ValueType::kColour, value, {}, {}}; }
  static Value ofText(std::string_view value) {
    return {ValueType::kText, 0, std::string(value), {}};
  }
  static Value fromSetting(const Setting& setting);

  std::int32_t asInteger() const { return static_cast<std::int32_t>(bits); }
  bool asLogical() const { return bits != 0; }
  // The text, or "" for an absent value: an absent text counts as empty.
  const std::string& asText() const { return text; }

  friend bool operator==(const Value& a, const Value& b) {
    return a.type == b.type && a.bits == b.bits && a.text == b.text &&
           a.bytes.data() == b.bytes.data() && a.bytes.size() == b.bytes.size();
  }
};

}  // namespace platform
