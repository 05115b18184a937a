// setupkit: packs a product into Brisolan Setup and inspects ZIP archives
// through the same reader the setup program installs with.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/setupkit/command_line.h"
#include "tools/setupkit/commands.h"
#include "tools/setupkit/standard_output.h"
#include "tools/setupkit/temporary_files.h"
#include "tools/setupkit/uncaught_failures.h"

namespace {

using setupkit::printText;

// Starts setupkit and hands its words to one command. main first installs the failure reporting
// and the cleanup on interrupt, then converts the arguments, so that both are in force before any
// command runs. It answers --version and --help itself and looks up any other first word in
// kCommands. What runCaught returns for the command becomes the exit code.
void printHelp(std::FILE* out) {
  printText(out,
            "setupkit %s: the maker's tool of Brisolan Setup\n"
            "usage: setupkit <command> [arguments]\n"
            "       setupkit --version | --help\n\ncommands:\n",
            BRISOLAN_VERSION);
  for (const setupkit::Command* c = setupkit::kCommands; c->name != nullptr; ++c) {
    printText(out, "  %s %s\n      %s\n", c->name, c->usage, c->summary);
  }
  printText(out,
            "\nMessages are UTF-8. setupkit.exe (Windows) writes them to a console in\n"
            "Unicode and, when its output is redirected to a file or a pipe, as UTF-8;\n"
            "it reads its arguments as Unicode and takes names and paths in code page\n"
            "936 (GBK), so an argument with a character GBK lacks is refused.\n");
}

}  // namespace

int main(int argc, char** argv) {
  setupkit::invokedAs = argv[0];
  setupkit::reportUncaughtFailures();
  setupkit::removeTemporariesOnInterrupt();
  std::vector<std::string> arguments;
  int bad = 0;
  if (!setupkit::commandLineArguments(argc, argv, &arguments, &bad)) {
    printText(stderr,
              "setupkit: argument %d has a character that code page 936 (GBK) cannot hold\n",
              bad);
    return setupkit::kExitUsage;
  }
  std::vector<char*> words;
  // The pointers lead into the strings of `arguments`, so that vector must stay unchanged for as
  // long as a command uses the words.
  for (std::string& argument : arguments) words.push_back(argument.data());
  // The closing null mirrors main's own argv and is not counted. It also keeps words.data() + 1 on
  // a real element when the command's name is the only word.
  words.push_back(nullptr);
  const int count = static_cast<int>(arguments.size());
  // A bare setupkit counts as bad usage: the same help goes to standard error with kExitUsage,
  // while --help prints it to standard output and returns 0.
  if (count < 1) {
    printHelp(stderr);
    return setupkit::kExitUsage;
  }
  const char* word = words[0];
  if (std::strcmp(word, "--version") == 0) {
    printText(stdout, "setupkit %s\n", BRISOLAN_VERSION);
    return 0;
  }
  if (std::strcmp(word, "--help") == 0 || std::strcmp(word, "-h") == 0) {
    printHelp(stdout);
    return 0;
  }
  for (const setupkit::Command* c = setupkit::kCommands; c->name != nullptr; ++c) {
    // The command does not see its own name: for "pack --threads 4 tree out.zip" count is 5, and
    // runPack gets argc 4 with argv[0] "--threads".
    if (std::strcmp(c->name, word) == 0) return setupkit::runCaught(*c, count - 1, words.data() + 1);
  }
  printText(stderr, "setupkit: unknown command '%s' (see setupkit --help)\n", word);
  return setupkit::kExitUsage;
}
