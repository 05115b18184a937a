// Scanning a product tree and checking an archive, with their messages
// (see product_input.h).
#include "tools/setupkit/product_input.h"
#include "tools/setupkit/standard_output.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "maker/archive/archive_check.h"
#include "maker/archive/archive_file.h"
#include "maker/archive/product_tree.h"
#include "maker/archive/source_date_epoch.h"
#include "maker/text/text_path.h"
#include "tools/setupkit/reader_pass.h"

namespace setupkit {

// Prepares the input of the packing commands and judges finished archives. readProductOption and
// scanForPacking run before anything is written, yielding the product file and the list of items;
// archiveFileFailures tests an archive's properties and then the reader's view of it, and
// checkArchiveFile prints what that found. These four print their own message before returning
// false, while liesInsideTree only answers a question, with false also when a path cannot be
// resolved.
bool liesInsideTree(const char* path, const char* root) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path tree = fs::weakly_canonical(maker::pathOfText(root), error);
  if (error) return false;
  if (!tree.has_filename()) tree = tree.parent_path();  // "dir/" names dir
  // The weak form accepts a path whose last parts do not exist yet, such as an archive still to be
  // written, and resolves links in the part that does.
  const fs::path file = fs::weakly_canonical(maker::pathOfText(path), error);
  if (error) return false;
  // Whole components are compared, so /a/bc is not inside /a/b. The tree running out first means
  // the file lies below it or is the same path.
  return std::mismatch(tree.begin(), tree.end(), file.begin(), file.end()).first == tree.end();
}

bool readProductOption(const char* command, const char* path, maker::ProductFile* product) {
  if (path == nullptr) {
    *product = maker::defaultProductFile();
    return true;
  }
  std::string error;
  if (maker::readProductFile(path, product, &error)) return true;
  printText(stderr, "setupkit %s: %s; nothing was written\n", command, error.c_str());
  return false;
}

bool scanForPacking(const char* command, const char* root, std::vector<maker::ArchiveItem>* items,
                    const maker::ProductRules& rules) {
  std::vector<std::string> problems;
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  port::FileTime latest = 0;
  // An unset or empty variable sets no limit; a malformed one ends the run before the tree is
  // scanned.
  if (epoch != nullptr && *epoch != '\0' && !maker::sourceDateEpochTime(epoch, &latest)) {
    printText(stderr,
              "setupkit %s: SOURCE_DATE_EPOCH is \"%s\", not a count of seconds since "
              "1970-01-01 00:00 UTC; nothing was written\n",
              command, epoch);
    return false;
  }
  if (maker::scanProductTree(root, items, &problems, rules.program, rules.programNamedAt)) {
    // latest has been set by the parse above whenever this condition holds.
    if (epoch != nullptr && *epoch != '\0') maker::clampEntryTimes(items, latest);
    return true;
  }
  for (const std::string& problem : problems) {
    printText(stderr, "setupkit %s: %s\n", command, problem.c_str());
  }
  printText(stderr, "setupkit %s: %s cannot be packed; nothing was written\n", command, root);
  return false;
}

bool archiveFileFailures(const char* command, const std::string& path,
                         const maker::ProductRules& rules, std::vector<std::string>* failures) {
  maker::ArchiveFile archive;
  std::string error;
  if (!archive.open(path, &error)) {
    printText(stderr, "setupkit %s: %s\n", command, error.c_str());
    return false;
  }
  *failures = maker::checkProductArchive(archive, rules);
  // A read error during the check shows up here and not in the returned list, so it must be tested
  // before the list is relied on.
  if (!archive.error().empty()) {
    printText(stderr, "setupkit %s: %s\n", command, archive.error().c_str());
    return false;
  }
  // An archive with every property must also read back through the reader
  // the setup installs with; any refusal there is a fault of the checker's
  // own, reported all the same.
  if (failures->empty()) *failures = readerRefusals(path);
  // True says only that the file could be read; the caller must still look at *failures.
  return true;
}

bool checkArchiveFile(const char* command, const std::string& path, const std::string& shown,
                      const maker::ProductRules& rules) {
  std::vector<std::string> failures;
  if (!archiveFileFailures(command, path, rules, &failures)) return false;
  if (failures.empty()) return true;
  for (const std::string& failure : failures) printText(stdout, "%s: %s\n", shown.c_str(), failure.c_str());
  printText(stderr,
               "setupkit %s: %s fails %zu propert%s; the setup program cannot carry it "
               "(setupkit pack DIR ARCHIVE makes one that it can)\n",
               command, shown.c_str(), failures.size(), failures.size() == 1 ? "y" : "ies");
  return false;
}

}  // namespace setupkit
