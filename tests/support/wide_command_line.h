// For the Windows test programs that report to the tests in code page 936:
// the command line read as wide strings (so an argument arrives whole under
// any system code page) and the system's wide texts, both turned into code
// page 936 through the port's conversions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// The program's arguments after its name, each in code page 936; an
// argument that code page 936 cannot hold is empty.
std::vector<std::string> argumentsInCodePage936();

// A wide text in code page 936, or "<no code page 936 form>".
std::string inCodePage936(std::wstring_view text);

// A code page 936 text as UTF-16 (empty for bytes that are no such text).
std::wstring wideOf(std::string_view text);

}  // namespace testing_support
