// Walking narrow code page texts by characters: a lead byte and the byte
// after it are one character, every other byte is one, and a lead byte at
// the very end of a text stands alone. So the trail byte of a double-byte
// character (0x5C '\', 0x2E '.', 0x3A ':' among them) is never taken for a
// character of its own.
//
// Two lead-byte tests of code page 936, the code page of every path and text
// of the program whatever the system's own: the system's table for it
// (isLeadByte, port.h) and its lead range as a constant expression.
//
// And the rest of what Windows names go by, byte for byte: ASCII letters in
// either case name the same file, and a few characters no name holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "port/port.h"

namespace port {

// True for a lead byte of code page 936 (GBK): 0x81-0xFE.
constexpr bool isCodePage936LeadByte(std::uint8_t byte) { return byte >= 0x81 && byte <= 0xFE; }

namespace detail {
template <typename LeadTest>
constexpr std::size_t characterLengthBy(LeadTest isLead, const char* text, std::size_t at,
                                        std::size_t length) {
  return isLead(static_cast<std::uint8_t>(text[at])) && at + 1 < length ? 2 : 1;
}
}  // namespace detail

// Bytes taken by the character at text[at] of a text of `length` bytes
// (at < length), by the system's lead-byte test: 2 or 1.
inline std::size_t characterLength(const char* text, std::size_t at, std::size_t length) {
  return detail::characterLengthBy(isLeadByte, text, at, length);
}

// The same by code page 936's lead bytes.
constexpr std::size_t codePage936CharacterLength(const char* text, std::size_t at,
                                                 std::size_t length) {
  return detail::characterLengthBy(isCodePage936LeadByte, text, at, length);
}

// The character at text[at] when it is a single byte, else '\0': no
// double-byte character is a separator, a dot or a colon.
inline char singleByteAt(const char* text, std::size_t at, std::size_t length) {
  return characterLength(text, at, length) == 1 ? text[at] : '\0';
}

// True when the text's last character is '\' (the trail byte 0x5C of a
// double-byte character is none).
inline bool endsWithSeparator(std::string_view text) {
  bool last = false;
  for (std::size_t at = 0; at < text.size(); at += characterLength(text.data(), at, text.size())) {
    last = singleByteAt(text.data(), at, text.size()) == '\\';
  }
  return last;
}

// An ASCII letter in lower or upper case; every other byte as it is.
constexpr char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

namespace detail {
template <typename LeadTest>
std::string asciiFoldedBy(LeadTest isLead, std::string_view text) {
  std::string key(text);
  // A trail byte may look like a letter; it is not one.
  for (std::size_t at = 0; at < key.size(); at += characterLengthBy(isLead, key.data(), at, key.size())) {
    key[at] = asciiLower(key[at]);
  }
  return key;
}
}  // namespace detail

// `text` with its ASCII letters in lower case and its double-byte
// characters as they are, walked by the system's lead-byte test: two names
// that Windows takes for the same file give the same key.
inline std::string asciiFolded(std::string_view text) {
  return detail::asciiFoldedBy(isLeadByte, text);
}

// The same by code page 936's lead bytes.
inline std::string asciiFoldedByCodePage936(std::string_view text) {
  return detail::asciiFoldedBy(isCodePage936LeadByte, text);
}

// The printable characters Windows refuses in a file or folder name (control
// characters are refused too).
inline constexpr std::string_view kCharactersRefusedInNames = "\\/:*?\"<>|";

// True for a byte that is one of kCharactersRefusedInNames.
constexpr bool isRefusedInNames(char c) {
  return kCharactersRefusedInNames.find(c) != std::string_view::npos;
}

}  // namespace port
