// The running program's own file and the folder it lies in, as the system
// records them: the setup program turns to its folder at start and checks its
// file before it installs; setupkit finds the stub beside itself.
#pragma once

#include <string>
#include <string_view>

namespace port {

// The folder part of `path`: its bytes through its last separator ('\' or
// '/'), walked by characters (isLeadByte), so the trail byte 0x5C of a
// double-byte character is no separator. The separator stays, which keeps a
// drive root a root ("C:\"). Empty when the path holds no separator.
std::string folderOfPath(std::string_view path);

#ifdef _WIN32
// The full path of the running program's file (GetModuleFileNameW) in code
// page 936; where code page 936 cannot hold it, its short (8.3) path
// (GetShortPathNameW), which names the same file. Empty when the system
// gives none, or when it takes kMaxPath bytes or more with its terminator
// (the system then hands back a cut path, naming no file).
std::string programPath();

// folderOfPath(programPath()): the program's folder, ending with '\'.
std::string programFolder();
#endif

}  // namespace port
