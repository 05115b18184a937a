// The commands of setupkit. Each is `int run(int argc, char** argv)` over the
// words after the command's name, returning the process exit code; usage
// errors return kExitUsage after printing the command's usage line.
#pragma once

#include <cstdint>

namespace setupkit {

inline constexpr int kExitUsage = 64;

// The most threads --threads takes, in pack, sample, build and extract.
inline constexpr std::int32_t kMostThreads = 64;

struct Command {
  const char* name;
  const char* usage;    // arguments, shown by --help and on bad usage
  const char* summary;  // one line for --help
  int (*run)(int argc, char** argv);
};

// How setupkit was started (main's argv[0]), for finding its own folder.
extern const char* invokedAs;

// The table of commands, ending with a null name.
extern const Command kCommands[];

// Prints "usage: setupkit <name> <usage>" to standard error and returns
// kExitUsage.
int usageError(const Command& command);

// The entry of kCommands named `name`; terminates if there is none (a
// command asks for its own entry).
const Command& commandNamed(const char* name);

// Parses a signed 32-bit decimal integer (the whole text); false otherwise.
bool parseInt32(const char* text, std::int32_t* value);

int runSample(int argc, char** argv);  // cmd_sample.cc
int runCheck(int argc, char** argv);   // cmd_check.cc
int runPack(int argc, char** argv);    // cmd_pack.cc
int runBuild(int argc, char** argv);   // cmd_build.cc
int runProductTemplate(int argc, char** argv);  // cmd_product_template.cc
int runList(int argc, char** argv);    // cmd_list.cc
int runCat(int argc, char** argv);     // cmd_cat.cc
int runWingetManifest(int argc, char** argv);  // cmd_winget_manifest.cc

}  // namespace setupkit
