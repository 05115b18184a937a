// Finding a link among the directories and the file a path goes through,
// so that an elevated writer never follows one that somebody else planted.
//
// Paths are code page 936 texts with the Windows separator '\'; a lead byte
// and the byte after it form one character, so the trail byte 0x5C of a
// double-byte character is never taken for a separator.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace port {

// Answers whether the file or directory at a path is itself a link
// (Port::isLink, or the platform's command that forwards to it).
using IsLinkQuery = std::function<bool(const char* path)>;

// The length of the path's root, which no check asks about: "X:" or "X:\"
// for a drive, "\\server\share" (and its separator) for a network share, 0
// for a path without one.
std::size_t rootLength(const std::string& path);

// The first link met on `path`: every prefix that ends just before a '\'
// character, then the whole path unless it ends with one, shortest first,
// is asked of `isLink` when it is longer than `from` bytes (the part of the
// path already known to be safe, such as its root or a destination
// directory). None when no prefix is a link.
std::optional<std::string> firstLinkOnPath(const std::string& path, std::size_t from,
                                           const IsLinkQuery& isLink);

}  // namespace port
