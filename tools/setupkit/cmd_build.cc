// setupkit build [--product PRODUCT.toml] [--stub STUB] [--threads N]
// (DIR | ARCHIVE) -o SETUP.EXE: the maker's one command. The product file,
// when given, is read first. A product tree is packed as `pack` packs it, an
// archive checked as `check` checks it, either with the product file's
// program; the constants segment carrying the archive is added to the stub
// as its payload section, the checksum set, and the program written in
// pieces to this run's temporary file beside SETUP.EXE (temporary_files.h),
// renamed when whole; a packed tree's archive goes to a second temporary
// file first, checked and copied from there. With a product file the stub's
// resources carry its version block and icon, and the payload section its
// texts and window look (maker/product_file/product_image.h); without one the program is
// the stub and the default segment, as ever. Nothing is written when any
// step fails.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "image/image_file_check.h"
#include "maker/archive/archive_file.h"
#include "maker/files/file_bytes.h"
#include "maker/product_file/product_image.h"
#include "maker/product_file/text_fit_warnings.h"
#include "maker/program_image/setup_program_writer.h"
#include "maker/program_image/setup_size_limit.h"
#include "maker/program_image/stub_writer.h"
#include "maker/text/text_path.h"
#include "port/port.h"
#include "tools/setupkit/commands.h"
#include "tools/setupkit/kit_folder.h"
#include "tools/setupkit/pack_progress.h"
#include "tools/setupkit/product_input.h"
#include "tools/setupkit/replace_file.h"
#include "tools/setupkit/standard_output.h"
#include "tools/setupkit/temporary_files.h"

namespace setupkit {
namespace {

namespace fs = std::filesystem;

inline constexpr char kStubName[] = "BrisolanSetup-stub.exe";

struct BuildArguments {
  std::string productFile;  // --product; empty: none
  std::string stub;
  std::string product;
  std::string output;
  bool tree = false;  // the product is a folder to pack, not an archive
  PackOptions pack;
};

// False for bad usage.
bool takeArguments(int argc, char** argv, BuildArguments* arguments) {
  bool haveProduct = false;
  for (int i = 0; i < argc; ++i) {
    const char* word = argv[i];
    const bool takesValue = std::strcmp(word, "--stub") == 0 || std::strcmp(word, "-o") == 0 ||
                            std::strcmp(word, "--threads") == 0 ||
                            std::strcmp(word, "--product") == 0;
    if (takesValue) {
      if (i + 1 == argc) return false;
      const char* value = argv[++i];
      if (std::strcmp(word, "--stub") == 0) {
        arguments->stub = value;
      } else if (std::strcmp(word, "--product") == 0) {
        if (*value == '\0') return false;
        arguments->productFile = value;
      } else if (std::strcmp(word, "-o") == 0) {
        arguments->output = value;
      } else {
        std::int32_t threads = 0;
        if (!parseInt32(value, &threads) || threads < 0 || threads > kMostThreads) return false;
        arguments->pack.threads = static_cast<unsigned>(threads);
      }
    } else if (word[0] == '-' || haveProduct) {
      return false;
    } else {
      arguments->product = word;
      haveProduct = true;
    }
  }
  return haveProduct && !arguments->output.empty() && !arguments->product.empty();
}

// True when both paths name the same file (or, for a file not there yet,
// the same place).
bool samePlace(const std::string& a, const std::string& b) {
  std::error_code error;
  if (fs::equivalent(maker::pathOfText(a), maker::pathOfText(b), error)) return true;
  const fs::path left = fs::weakly_canonical(maker::pathOfText(a), error);
  if (error) return false;
  const fs::path right = fs::weakly_canonical(maker::pathOfText(b), error);
  return !error && left == right;
}

// Prints "setupkit build: <message>" and gives false.
bool fail(const std::string& message) {
  printText(stderr, "setupkit build: %s\n", message.c_str());
  return false;
}

const char kNothingWritten[] = "; nothing was written";

// The product archive's file: a tree packed into `packed`, or the archive
// given.
bool productArchive(const BuildArguments& arguments, const std::string& packed,
                    const maker::ProductRules& rules, std::string* archivePath) {
  if (!arguments.tree) {
    *archivePath = arguments.product;
    return true;
  }
  std::vector<maker::ArchiveItem> items;
  if (!scanForPacking("build", arguments.product.c_str(), &items, rules)) return false;
  std::string error;
  if (!buildWithProgress("build", packed.c_str(), items, arguments.pack, &error)) {
    return fail(error + kNothingWritten);
  }
  *archivePath = packed;
  return true;
}

const std::uint8_t* bytesOf(const std::string& text) {
  return reinterpret_cast<const std::uint8_t*>(text.data());
}

// `setupkit build --help`: the usage and the product file's keys.
void printBuildHelp() {
  const Command& build = commandNamed("build");
  printText(stdout,
      "usage: setupkit build %s\n%s.\n\n"
      "The product file (TOML, UTF-8; every key optional, texts in code page 936):\n"
      "  name                 the install folder's last name (D:\\NAME), the shortcut NAME.lnk\n"
      "  program              the product's program, a path inside it (Bin\\Kelvoro.exe)\n"
      "  version              the file and product version, a.b.c.d, each at most 65535\n"
      "  product_name         the version block's ProductName\n"
      "  description          its FileDescription, which the elevation prompt shows\n"
      "  company              its CompanyName\n"
      "  copyright            its LegalCopyright\n"
      "  comments             its Comments\n"
      "  icon                 a .ico file: the program's icon and its window's\n"
      "  logo                 a PNG or JPEG of at most 303 x 72 pixels above the hint\n"
      "  title                the caption at the window's top left\n"
      "  hint                 the line under the logo\n"
      "  folder_dialog_title  the folder dialog's prompt\n"
      "  languages            the languages the setup speaks, the user's own among them: [\"zh-CN\", \"en\"]\n"
      "  window_title         the window's text on the taskbar and in window lists\n"
      "  progress             \"animation\" (about ten seconds) or \"unpack\" (the bar follows the unpacking)\n"
      "  uninstall            true: an Uninstall.exe, an install record and an uninstall entry;\n"
      "                       a later setup of the same id upgrades in place\n"
      "  id                   the uninstall entry's key name (default: the name)\n"
      "  about_url            the uninstall entry's web address, https:// only\n"
      "  unattended           true: the setup takes /S /D=PATH /LOG=FILE /? and gives exit codes\n"
      "  scope                \"machine\" (elevated, D:\\NAME) or \"user\" (no elevation,\n"
      "                       %%LOCALAPPDATA%%\\Programs\\NAME)\n"
      "  license              the product's licence, for setupkit winget-manifest\n"
      "  promo                the row at the bottom, a table [promo]:\n"
      "    promo.show         false hides the row\n"
      "    promo.label        its label\n"
      "    promo.link1        a link { text = \"...\", url = \"https://...\" } opened in the user's browser\n"
      "    promo.link2        the second link, the same way\n"
      "  texts                a table [texts.TAG] for each further language: title, hint,\n"
      "                       folder_dialog_title, window_title, promo = { label, link1, link2 }\n"
      "setupkit product-template prints a commented product file with every default.\n",
      build.usage, build.summary);
}

// Packs or takes the product archive and writes the program carrying it
// through `partial`, named as `product` says when the maker gave a product
// file; the exit code.
int buildProgram(const BuildArguments& arguments, const maker::ProductFile& product,
                 const std::string& stub, const std::string& partial, const std::string& packed,
                 std::chrono::steady_clock::time_point start) {
  const std::string& output = arguments.output;
  std::string archivePath, error, reason;
  const maker::ProductRules rules = product.archiveRules();
  if (!productArchive(arguments, packed, rules, &archivePath)) return 1;
  maker::ArchiveFile archive;
  maker::SetupProgramPlan plan;
  if (!archive.open(archivePath, &error)) {
    fail(error + kNothingWritten);
    return 1;
  }
  const bool planned =
      arguments.productFile.empty()
          ? maker::planSetupProgram({bytesOf(stub), stub.size()}, archive.size(), &plan, &reason)
          : maker::planProductProgram({bytesOf(stub), stub.size()}, archive.size(), product, &plan,
                                      &reason);
  if (!planned) {
    fail(reason + kNothingWritten);
    return 1;
  }
  if (const std::string refusal = maker::setupSizeRefusal(plan.size(), archive.size());
      !refusal.empty()) {
    fail(refusal + kNothingWritten);
    return 1;
  }
  if (!checkArchiveFile("build", archivePath,
                        arguments.tree ? arguments.product + " (packed)" : arguments.product,
                        rules)) {
    return 1;
  }
  // The setup program's own check of its file, on the file written, before
  // it takes the output's place.
  bool written = maker::writeSetupProgram(partial, plan, archive, &error);
  if (written && image::checkImageFile(partial.c_str()) != image::ImageFileCheck::kMatches) {
    written = false;
    error = "the setup program written to " + partial +
            " fails its own file check (its image checksum): the disk did not keep its bytes";
  }
  if (!written || !replaceFile(partial, output, &error)) {
    removeTemporary(partial);
    fail(error + "; " + output + " is left as it was");
    return 1;
  }
  forgetTemporary(partial);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  printText(stderr, "setupkit build: wrote %s (%llu bytes, the product %llu) in %.1f s\n",
            output.c_str(), static_cast<unsigned long long>(plan.size()),
            static_cast<unsigned long long>(archive.size()), seconds);
  return 0;
}

}  // namespace

int runBuild(int argc, char** argv) {
  const auto start = std::chrono::steady_clock::now();
  if (argc == 1 && (std::strcmp(argv[0], "--help") == 0 || std::strcmp(argv[0], "-h") == 0)) {
    printBuildHelp();
    return 0;
  }
  BuildArguments arguments;
  if (!takeArguments(argc, argv, &arguments)) return usageError(commandNamed("build"));
  maker::ProductFile product;
  if (!readProductOption("build",
                         arguments.productFile.empty() ? nullptr : arguments.productFile.c_str(),
                         &product)) {
    return 1;
  }
  for (const std::string& warning : maker::textFitWarnings(product)) {
    printText(stderr, "setupkit build: warning: %s\n", warning.c_str());
  }
  if (arguments.stub.empty()) {
    const std::string folder = programFolder(invokedAs);
    arguments.stub = (folder.empty() ? std::string("./") : folder) + kStubName;
  }
  const std::string& output = arguments.output;
  if (samePlace(output, arguments.stub)) {
    fail(output + " is the stub; write the setup program elsewhere" + kNothingWritten);
    return 1;
  }
  if (samePlace(output, arguments.product) || liesInsideTree(output.c_str(), arguments.product.c_str())) {
    fail(output + " is the product or lies inside it; write the setup program elsewhere" +
         kNothingWritten);
    return 1;
  }

  std::string stub, error, reason;
  if (!maker::readFileBytes(arguments.stub, &stub, &error)) {
    fail("the stub: " + error + " (give it with --stub STUB)" + kNothingWritten);
    return 1;
  }
  if (!maker::stubCanCarryPayload({bytesOf(stub), stub.size()}, &reason)) {
    fail(arguments.stub + " is no stub that can take a product: " + reason + kNothingWritten);
    return 1;
  }
  // The program and, for a tree, its packed archive: this run's two
  // temporary files beside the output; the archive's is removed either way.
  const std::string partial = temporaryFileFor(output);
  const std::string packed = temporaryFileFor(output, ".zip");
  if (partial.empty() || packed.empty()) {
    fail("no temporary file can be named beside " + output + kNothingWritten);
    return 1;
  }
  std::error_code ignored;
  arguments.tree = fs::is_directory(maker::pathOfText(arguments.product), ignored);
  const int status = buildProgram(arguments, product, stub, partial, packed, start);
  removeTemporary(packed);
  if (status != 0) removeTemporary(partial);
  return status;
}

}  // namespace setupkit
