// Why a run of the extract operation failed, and at which entry, for a
// caller that tells its user (setupkit extract; the setup program's message
// names the reader's code). The operation's result stays 1, 0 or -1 whether
// or not a caller asks for this.
#pragma once

#include <cstdint>
#include <string>

#include "unzip/archive.h"

namespace zip_component {

enum class ExtractFailure : std::uint8_t {
  kNone,               // the run ended with kExtractDone (to the end, or stopped)
  kEmptyInput,         // the archive path or the destination is absent or empty
  kNoArchive,          // nothing exists at the archive path
  kArchiveUnreadable,  // the archive file cannot be opened or read (systemError)
  kNotAnArchive,       // its first 32 bytes are no local header of a named first entry
  kArchiveNotOpened,   // archiveOpen gives no handle (readerResult)
  kEntryUnreadable,    // archiveGetEntry fails before the last entry (readerResult)
  kAbsoluteName,       // the name begins with a separator
  kDriveName,          // the name has ':' as its second byte
  kClimbingName,       // the name has a ".." component
  kDeviceName,         // a component of the name is a Windows device (NUL, COM1, ...)
  kTrailingDotOrSpace, // a component ends with '.' or ' ', which Windows drops
  kNamesTakenAsOne,    // Windows takes the name and an earlier entry's (path) for one
  kArchiveFileName,    // the name is the setup's own archive file at the root (Setup.zip)
  kFileInTheWay,       // something other than a directory stands where one must be (path)
  kLinkInTheWay,       // a folder on the entry's way, or its file, is a link (path)
  kDirectoryNotMade,   // a directory cannot be created (path, systemError)
  kEntryNotExtracted,  // archiveExtractEntry fails (readerResult)
};

// What a failed run leaves for its caller; after a run that did not fail,
// failure is kNone and the rest as initialised. The fields after failure are
// set where their comments say.
struct ExtractReport {
  ExtractFailure failure = ExtractFailure::kNone;
  std::int32_t entryIndex = -1;                       // the entry; -1 before the entries
  std::string entryName;                              // its stored name ("" when unreadable)
  unzip::ArchiveResult readerResult = unzip::ARC_OK;  // the reader's code, for its failures
  std::string path;                                   // the directory that could not be had, or the link
  std::uint32_t systemError = 0;                      // the OS error, when one is known
};

}  // namespace zip_component
