// A path as the system resolves it before opening it: relative to the
// current directory made absolute, "." and ".." components taken away, '/'
// read as '\', and what else the system's own rules change (on Windows
// GetFullPathNameW, which also drops a last component's trailing dots and
// spaces). No link is followed and nothing needs to exist. Used to find out
// whether a path handed in from outside stays inside a folder.
#pragma once

#include <optional>
#include <string>

namespace port {

// The resolved form of `path` (code page 936, '\' as separator on every
// platform); none when the system cannot resolve it or code page 936
// cannot hold the result.
std::optional<std::string> fullPath(const std::string& path);

// True when `inner`, resolved, is a path strictly below the resolved
// `folder`: it begins with the folder and a separator, letters compared as
// Windows compares names (windows_names.h), and is longer.
bool resolvesInside(const std::string& inner, const std::string& folder);

}  // namespace port
