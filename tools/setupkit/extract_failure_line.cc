// Words for each way an extraction fails.
#include "tools/setupkit/extract_failure_line.h"

#include <cstdint>
#include <string>

#include "maker/archive/name_rules.h"
#include "port/port.h"
#include "tools/setupkit/archive_source.h"

namespace setupkit {
namespace {

using zip_component::ExtractFailure;
using zip_component::ExtractReport;

// Turns an ExtractReport into one line of text. The prefix is fixed, place picks the subject from
// the entry index or the failure kind, and reason supplies the words, drawing on the report's
// system error, reader result or path as the kind requires. Nothing here prints or keeps state, so
// the caller decides where the line goes.
std::string systemReason(std::uint32_t error) {
  char text[256];
  port::describeError(error, text, sizeof text);
  return text;
}

// Where the run stopped: the entry, or the input the failure is about.
std::string place(const ExtractReport& report, const std::string& archivePath,
                  const std::string& destination) {
  // An entry index of 0 or more wins over the failure kind. A kFileInTheWay at entry 3 therefore
  // starts with "entry 3", and the path that blocks it appears in the reason instead.
  if (report.entryIndex >= 0) {
    std::string where = "entry " + std::to_string(report.entryIndex);
    // Without a name the index stands alone, so no empty pair of quotes is printed.
    if (!report.entryName.empty()) {
      where += " \"" + maker::printableName(report.entryName) + "\"";
    }
    return where;
  }
  switch (report.failure) {
    case ExtractFailure::kFileInTheWay:
    case ExtractFailure::kDirectoryNotMade:
      return destination;
    default:
      return archivePath;
  }
}

std::string reason(const ExtractReport& report) {
  // The switch has no default label, so a compiler that warns about unhandled enumerators can
  // point out a kind added without words.
  switch (report.failure) {
    case ExtractFailure::kNone: return "";
    case ExtractFailure::kEmptyInput: return "the archive path or the destination is empty";
    case ExtractFailure::kNoArchive: return "nothing exists there";
    case ExtractFailure::kArchiveUnreadable:
      return "cannot be read: " + systemReason(report.systemError);
    case ExtractFailure::kNotAnArchive:
      return "not a ZIP archive that starts with a named entry (its first 32 bytes fail the "
             "archive test)";
    case ExtractFailure::kArchiveNotOpened:
      return "the reader cannot open it: " + resultText(report.readerResult);
    case ExtractFailure::kEntryUnreadable:
      return "its record cannot be read: " + resultText(report.readerResult);
    case ExtractFailure::kAbsoluteName:
      return "refused: the name begins with a separator (a path from the drive's root)";
    case ExtractFailure::kDriveName: return "refused: the name names a drive (':' second)";
    case ExtractFailure::kClimbingName:
      return "refused: the name climbs out of the destination (a \"..\" component)";
    case ExtractFailure::kDeviceName:
      return "refused: the name holds a Windows device name (CON, NUL, COM1, ...)";
    case ExtractFailure::kTrailingDotOrSpace:
      return "refused: a part of the name ends with a dot or a space, which Windows drops";
    case ExtractFailure::kNamesTakenAsOne:
      // For this kind report.path holds the other entry's name, so it goes through printableName
      // as the entry's own name does.
      return "refused: to Windows it names the same file or folder as entry \"" +
             maker::printableName(report.path) + "\" (letter case, trailing dots and spaces aside)";
    case ExtractFailure::kArchiveFileName:
      return "refused: the name is the setup's own archive file, Setup.zip, at the root";
    case ExtractFailure::kFileInTheWay:
      return "a file stands where a directory must be: " + report.path;
    case ExtractFailure::kLinkInTheWay:
      return "refused: " + report.path +
             " is a link to another place (a junction or symbolic link), never written through";
    case ExtractFailure::kDirectoryNotMade:
      return "cannot create the directory " + report.path + ": " +
             systemReason(report.systemError);
    case ExtractFailure::kEntryNotExtracted:
      return "cannot be extracted: " + resultText(report.readerResult);
  }
  // Reached only by a value outside the cases above; the line then ends after its last colon.
  return "";
}

}  // namespace

std::string extractFailureLine(const ExtractReport& report, const std::string& archivePath,
                               const std::string& destination) {
  if (report.failure == ExtractFailure::kNone) return "";
  // The place is left out because the path it would show may be the empty one.
  if (report.failure == ExtractFailure::kEmptyInput) return "setupkit extract: " + reason(report);
  return "setupkit extract: " + place(report, archivePath, destination) + ": " + reason(report);
}

}  // namespace setupkit
