// setupkit winget-manifest --product PRODUCT.toml SETUP.EXE --url URL -o DIR
// [--identifier Publisher.Package]: writes the package manager's three
// manifest files for a setup program made with `unattended = true`, into
// DIR. Refuses, writing nothing, a setup program made without it and a
// product file without `license`.
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "maker/files/file_bytes.h"
#include "maker/package_manifest/sha256.h"
#include "maker/package_manifest/winget_manifest.h"
#include "maker/program_image/version_block.h"
#include "maker/text/code_page_936.h"
#include "maker/text/utf8.h"
#include "tools/setupkit/commands.h"
#include "tools/setupkit/product_input.h"
#include "tools/setupkit/setup_program_file.h"
#include "tools/setupkit/standard_output.h"

namespace setupkit {
namespace {

// Builds three package manifest files from a product file and a finished setup program. readWords
// sorts the arguments into Words; runWingetManifest then takes the licence, names and version from
// the product file, and the hash and install scope from the setup program. Each check of these
// facts comes before the first write, which is what lets refuse say that nothing was written.
struct Words {
  const char* product = nullptr;
  const char* setup = nullptr;
  const char* url = nullptr;
  const char* output = nullptr;
  const char* identifier = nullptr;
};

// A null field means "not given yet", which is how repeated options and missing ones are both
// found. Options and the setup program may come in any order.
bool readWords(int argc, char** argv, Words* words) {
  for (int i = 0; i < argc; ++i) {
    // Points at the field the option fills, so one assignment below serves all four options; null
    // means the word is not an option.
    const char** option = std::strcmp(argv[i], "--product") == 0      ? &words->product
                          : std::strcmp(argv[i], "--url") == 0        ? &words->url
                          : std::strcmp(argv[i], "-o") == 0           ? &words->output
                          : std::strcmp(argv[i], "--identifier") == 0 ? &words->identifier
                                                                       : nullptr;
    if (option == nullptr) {
      // A second plain word, or an unknown word starting with '-', is bad usage.
      if (words->setup != nullptr || argv[i][0] == '-') return false;
      words->setup = argv[i];
      continue;
    }
    // Refuses an option given twice and one that ends the line without a value.
    if (*option != nullptr || i + 1 == argc) return false;
    *option = argv[++i];
  }
  // The identifier may stay null: runWingetManifest then derives one.
  return words->product != nullptr && words->setup != nullptr && words->url != nullptr &&
         words->output != nullptr;
}

// The product's name back in UTF-8, for the identifier.
std::string utf8Name(const std::string& name) {
  std::string out;
  std::size_t at = 0;
  std::uint32_t point = 0;
  // Relies on the decoder moving `at` forward. A character it rejects ends the loop, and the text
  // converted so far is kept.
  while (at < name.size() && maker::nextCodePage936Character(name, &at, &point)) {
    maker::appendUtf8(point, &out);
  }
  return out;
}

// Use it only before the first file is written, or its message would be untrue.
int refuse(const std::string& why) {
  printText(stderr, "setupkit winget-manifest: %s; nothing was written\n", why.c_str());
  return 1;
}

}  // namespace

int runWingetManifest(int argc, char** argv) {
  Words words;
  if (!readWords(argc, argv, &words)) return usageError(commandNamed("winget-manifest"));
  maker::ProductFile product;
  if (!readProductOption("winget-manifest", words.product, &product)) return 1;
  if (product.license.empty()) {
    return refuse(std::string(words.product) +
                  ": license: the package manager's manifest needs the product's licence "
                  "(license = \"...\")");
  }
  SetupProgramFile setup;
  std::string error, sha256;
  if (!readSetupProgram(words.setup, &setup, &error)) {
    return refuse(std::string(words.setup) + ": " + error);
  }
  // Read from the setup program itself, because the product file given here may differ from the
  // one it was built with.
  if (!setup.options.unattended) {
    return refuse(std::string(words.setup) +
                  ": made without unattended = true, so it takes no /S; build it from a product "
                  "file with unattended = true");
  }
  std::optional<std::string> identifier =
      words.identifier != nullptr
          ? std::optional<std::string>(words.identifier)
          : maker::defaultWingetIdentifier(product.company, utf8Name(product.name));
  // Reached empty only when no --identifier was given and the default could not be formed.
  if (!identifier) {
    return refuse("company and name give no identifier; name one with --identifier "
                  "Publisher.Package");
  }
  // The hash covers the local file's exact bytes, so the download at the URL must be the same
  // file; any later change to it needs new manifests.
  if (!maker::sha256OfFile(words.setup, &sha256, &error)) return refuse(error);
  const maker::WingetFacts facts{
      .identifier = *identifier,
      .version = maker::versionText(product.version),
      .publisher = product.company,
      .packageName = product.productName,
      .shortDescription = product.description,
      .license = product.license,
      .installerUrl = words.url,
      .installerSha256 = sha256,
      .perUser = setup.options.scope == segment::InstallScope::kUser,
  };
  if (std::optional<std::string> problem = maker::wingetProblem(facts)) return refuse(*problem);

  const maker::WingetManifest manifest = maker::wingetManifest(facts);
  const std::string folder = words.output;
  // The output folder is not created here; it must exist already.
  if (!maker::fileExists(folder)) return refuse(folder + ": no such folder");
  for (const maker::WingetFile* file : {&manifest.version, &manifest.installer, &manifest.defaultLocale}) {
    const std::string path = folder + "/" + file->name;
    // Does not go through refuse: when the second or third file fails, the earlier ones are
    // already on disk and stay there.
    if (!maker::writeFileBytes(path, file->text, &error)) {
      printText(stderr, "setupkit winget-manifest: %s\n", error.c_str());
      return 1;
    }
    printText(stdout, "%s\n", path.c_str());
  }
  return 0;
}

}  // namespace setupkit
