// setupkit extract: the extract operation with a console standing in for the
// component platform. Every notification becomes one line on standard output.
// --threads N inflates on N threads ahead of the writing (default: one per
// processor); 1 extracts every entry through the reader's stream.
// A setup program (SETUP.exe) is unpacked as it unpacks itself: its archive
// written out beside it, then extracted.
#include "tools/setupkit/standard_output.h"
#include "tools/setupkit/cmd_extract.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "image/image_file_check.h"
#include "port/characters.h"
#include "port/port.h"
#include "tools/setupkit/carried_archive.h"
#include "tools/setupkit/commands.h"
#include "tools/setupkit/extract_failure_line.h"
#include "tools/setupkit/setup_program_file.h"
#include "zip_component/component_host.h"
#include "zip_component/extract_operation.h"

namespace setupkit {
namespace {

// The console plays the component's window and its progress handler.
class ConsoleComponentHost final : public zip_component::ComponentHost {
 public:
  // stopAt: the notification (counting from 1) whose handler returns false;
  // 0 for a handler that never asks to stop and returns nothing.
  explicit ConsoleComponentHost(long stopAt) : stopAt_(stopAt) {}

  std::optional<zip_component::ComponentInstance> resolveComponent(
      zip_component::ComponentReference reference) override {
    return zip_component::ComponentInstance{reference, kConsoleWindow};
  }

  zip_component::EventOutcome fireEvent(zip_component::ComponentReference, std::int32_t eventIndex,
                                        std::int32_t argument) override {
    if (eventIndex != zip_component::kExtractProgressEvent) return {false, false, false};
    ++notifications_;
    printText(stdout, "progress %d\n", static_cast<int>(argument));
    std::fflush(stdout);
    if (stopAt_ == 0) return {true, false, false};
    return {true, true, notifications_ != stopAt_};
  }

  bool windowExists(std::uintptr_t window) override { return window == kConsoleWindow; }

 private:
  static constexpr std::uintptr_t kConsoleWindow = 1;
  long stopAt_;
  long notifications_ = 0;
};

// The path with every '/' character turned into '\', reading double-byte
// characters whole so that no trail byte is touched.
std::string withWindowsSeparators(const char* path) {
  std::string text(path);
  const std::size_t length = text.size();
  for (std::size_t at = 0; at < length; at += port::characterLength(text.data(), at, length)) {
    if (port::singleByteAt(text.data(), at, length) == '/') text[at] = '\\';
  }
  return text;
}

// A setup program is unpacked as it unpacks itself: read as check reads it
// (a file that is no setup program named as such), refused when its own
// file check finds it damaged, otherwise its archive written out and
// extracted. False after saying why on standard error.
bool writeOutCarriedArchive(const std::string& program, CarriedArchive* carried) {
  SetupProgramFile setup;
  std::string why;
  if (readSetupProgram(program, &setup, &why)) {
    const image::ImageFileCheck own = image::checkImageFile(program.c_str());
    if (own == image::ImageFileCheck::kDiffers) {
      why = "it is damaged: its checksum differs from the one its header records (setupkit "
            "check names the fault)";
    } else if (own == image::ImageFileCheck::kUnreadable) {
      why = "it is damaged: it cannot be read whole for its checksum";
    } else if (carried->write(program, setup, &why)) {
      return true;
    }
  }
  printText(stderr, "setupkit extract: %s: %s\n", program.c_str(), why.c_str());
  return false;
}

int exitCodeFor(std::int32_t result) {
  if (result == zip_component::kExtractDone) return 0;
  if (result == zip_component::kExtractFailed) return 1;
  return 2;
}

}  // namespace

int runExtract(int argc, char** argv) {
  const Command& self = commandNamed("extract");
  std::int32_t stopAt = 0;
  zip_component::ExtractThreads threads = zip_component::extractThreadsPerProcessor();
  int next = 0;
  while (next < argc && (std::strcmp(argv[next], "--stop-at") == 0 ||
                         std::strcmp(argv[next], "--threads") == 0)) {
    const bool stopping = argv[next][2] == 's';
    std::int32_t value = 0;
    if (next + 1 >= argc || !parseInt32(argv[next + 1], &value) || value < 1 ||
        (!stopping && value > kMostThreads)) {
      return usageError(self);
    }
    if (stopping) {
      stopAt = value;
    } else {
      threads.threads = static_cast<std::uint32_t>(value);
    }
    next += 2;
  }
  if (argc - next != 2) return usageError(self);
  const std::string given = withWindowsSeparators(argv[next]);
  const std::string destination = withWindowsSeparators(argv[next + 1]);
  CarriedArchive carried;  // named as given: its removal does not go through the port
  if (looksLikeProgram(argv[next]) && !writeOutCarriedArchive(argv[next], &carried)) return 2;
  const std::string archive =
      carried.path().empty() ? given : withWindowsSeparators(carried.path().c_str());

  ConsoleComponentHost host(stopAt);
  zip_component::ExtractReport report;
  const std::int32_t result = zip_component::extractArchive(
      host, zip_component::ComponentReference{0, 0}, archive.c_str(), destination.c_str(), &report,
      threads);
  printText(stdout, "result %d\n", static_cast<int>(result));
  std::fflush(stdout);
  const std::string why = extractFailureLine(report, given, destination);
  if (!why.empty()) printText(stderr, "%s\n", why.c_str());
  return exitCodeFor(result);
}

}  // namespace setupkit
