// setupkit's arguments as its commands take them: on Windows read as wide
// strings (whole, whatever the system's code page) and turned into code
// page 936, the code page of the product's names and of the port's paths;
// elsewhere the bytes as given.
#pragma once

#include <string>
#include <vector>

namespace setupkit {

// The arguments after the program's name into *arguments. False when one
// has a character that code page 936 cannot hold (Windows only); *bad is
// then its position, counted from 1.
bool commandLineArguments(int argc, char** argv, std::vector<std::string>* arguments, int* bad);

}  // namespace setupkit
