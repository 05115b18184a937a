// setupkit check of a setup program: the program's own check of its file,
// the product it carries, then that product's archive, written out as the
// setup program writes Setup.zip, checked as an archive is.
#include "tools/setupkit/check_setup_program.h"

#include <cstdio>
#include <string>
#include <vector>

#include "image/image_file_check.h"
#include "maker/archive/name_rules.h"
#include "maker/product_file/product_file.h"
#include "tools/setupkit/carried_archive.h"
#include "tools/setupkit/product_input.h"
#include "tools/setupkit/setup_program_file.h"
#include "tools/setupkit/standard_output.h"
#include "unzip/archive.h"

namespace setupkit {
namespace {

// What the setup program's check of its own file finds, as a fault line, or
// empty when it passes.
std::string ownCheckFault(const std::string& path, bool* noChecksum) {
  *noChecksum = false;
  switch (image::checkImageFile(path.c_str())) {
    case image::ImageFileCheck::kMatches:
      return "";
    case image::ImageFileCheck::kNotRecorded:
      *noChecksum = true;
      // A missing checksum is no fault: the caller prints a note from the flag, and the program
      // can still end with "ok" and 0.
      return "";
    case image::ImageFileCheck::kDiffers:
      return "damaged: its checksum differs from the one its header records, so the file "
             "changed after setupkit build wrote it (a download or a copy that went wrong, or "
             "an edit), and the setup program refuses to install";
    case image::ImageFileCheck::kUnreadable:
      // Leaves the switch for the return below, which also answers for a value that no case names.
      break;
  }
  return "damaged: it cannot be read whole for its checksum";
}

// The entry count of the archive file at `path`, or -1 when the reader
// cannot open it.
long entryCount(const std::string& path) {
  unzip::ArchiveHandle* handle = unzip::archiveOpen(path.c_str(), 0, unzip::KIND_FILE_NAME);
  if (handle == nullptr) return -1;
  unzip::ArchiveEntry global{};
  // Index -1 asks about the archive as a whole, and global.index then holds its number of entries.
  unzip::archiveGetEntry(handle, -1, &global);
  unzip::archiveClose(handle);
  return global.index;
}

}  // namespace

// Works from the outside in: the program's layout, its checksum, then the archive it carries.
// Faults from the checksum and the archive are gathered and printed together at the end, so one
// run shows them all. A step that the rest depends on returns 1 at once when it fails.
int checkSetupProgram(const std::string& path) {
  SetupProgramFile setup;
  std::string fault;
  if (!readSetupProgram(path, &setup, &fault)) {
    printText(stdout, "%s: %s\n", path.c_str(), fault.c_str());
    printText(stderr, "setupkit check: %s is not a setup program setupkit build made, or it is "
                      "damaged; it cannot be shipped\n", path.c_str());
    return 1;
  }
  bool noChecksum = false;
  std::vector<std::string> faults;
  const std::string own = ownCheckFault(path, &noChecksum);
  if (!own.empty()) faults.push_back(own);

  // A local object, so its temporary file is removed on each return below.
  CarriedArchive archive;
  std::string error;
  if (!archive.write(path, setup, &error)) {
    printText(stderr, "setupkit check: %s\n", error.c_str());
    return 1;
  }
  const long entries = entryCount(archive.path());
  printText(stdout, "%s: a setup program\n", path.c_str());
  printText(stdout, "  name     %s\n", maker::printableName(setup.name).c_str());
  printText(stdout, "  version  %s\n", setup.version.empty() ? "(no version block)" : setup.version.c_str());
  printText(stdout, "  program  %s\n", maker::printableName(setup.program).c_str());
  // The count serves the listing only: -1 changes the line printed but adds nothing to faults,
  // which get their archive entries from archiveFileFailures.
  if (entries >= 0) {
    printText(stdout, "  entries  %ld\n", entries);
  } else {
    printText(stdout, "  entries  (the archive does not open)\n");
  }
  if (noChecksum) {
    printText(stdout, "%s: its header records no checksum, so the setup program cannot tell "
                      "whether its file was damaged\n", path.c_str());
  }

  // The archive's rules are built from the name and program read out of the setup itself; the
  // other fields keep their defaults.
  maker::ProductFile product;
  product.name = setup.name;
  product.program = setup.program;
  std::vector<std::string> archiveFaults;
  // False ends the command without a summary here; faults found in the archive come back through
  // archiveFaults instead.
  if (!archiveFileFailures("check", archive.path(), product.archiveRules(), &archiveFaults)) {
    return 1;
  }
  // Appended, so a checksum fault stays first in the output.
  faults.insert(faults.end(), archiveFaults.begin(), archiveFaults.end());
  if (faults.empty()) {
    printText(stdout, "%s: ok\n", path.c_str());
    return 0;
  }
  for (const std::string& line : faults) printText(stdout, "%s: %s\n", path.c_str(), line.c_str());
  // One fault reads "fails 1 check", two read "fails 2 checks".
  printText(stderr, "setupkit check: %s fails %zu check%s; do not ship it (setupkit build makes "
                    "it again from the product)\n",
            path.c_str(), faults.size(), faults.size() == 1 ? "" : "s");
  return 1;
}

}  // namespace setupkit
