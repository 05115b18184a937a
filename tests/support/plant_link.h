// Plants a symbolic link for the tests of what must never be followed.
#pragma once

#include <string>

namespace testing_support {

// Makes `link` (a path in the platform's own form) a symbolic link to
// `target`, a directory or a file. True only when the link is then there as
// a link: on POSIX through symlink(); on Windows through CreateSymbolicLinkA
// without elevation where developer mode allows it. Under Wine 8 the call
// claims success and makes nothing, so this is false there and the test
// skips what needs a real link.
bool plantLink(const std::string& link, const std::string& target, bool directory);

}  // namespace testing_support
