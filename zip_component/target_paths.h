// The texts the extract operation builds: the destination's separator, an
// entry's target path, the names it refuses and why, and directory trees.
//
// Texts are narrow code page bytes. Where a rule is about characters (the
// last character, the separators, a path component), a lead byte as
// port::isLeadByte reports it and the byte after it form one character, so
// the trail byte 0x5C of a double-byte character is never a separator.
#pragma once

#include <string>

#include "zip_component/extract_failure.h"

namespace zip_component {

// True when the text's last character is '\' (a lone trail byte 0x5C after a
// lead byte is not).
bool endsWithSeparator(const std::string& text);

// Appends '\' unless the text already ends with that character.
void appendSeparator(std::string* text);

// The stored entry name with every '/' byte turned into '\'. In code page 936
// no trail byte is 0x2F, so this is the same by bytes and by characters.
std::string convertEntryName(const char* storedName);

// Why a converted name must not be written below a destination, or kNone:
// kAbsoluteName when it begins with '\', kDriveName when it has ':' as its
// second byte, kClimbingName when a component, between separators or at
// either end, is exactly "..", kDeviceName when a component is one that
// Windows takes for a device (CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0-COM9,
// LPT0-LPT9 in any case, also with an extension or trailing spaces:
// "nul.txt", "Aux .log"), whose bytes would go to the device, and
// kTrailingDotOrSpace when a component ends with '.' or ' ' ("notes ",
// "readme.txt."), which Windows drops, so the file would get another name.
ExtractFailure nameRefusal(const std::string& convertedName);

// Checks every entry's name of an open archive before anything is written:
// kNone when each keeps nameRefusal's rules, does not begin with the
// setup's archive file name (port::kArchiveFileName) at the root as Windows
// reads names ("setup.ZIP", "Setup.zip/x" too),
// and no two name what Windows takes for one file or folder ("a.txt" and
// "A.TXT"). Otherwise the first entry that breaks a rule, in `report`
// (entryIndex, entryName, failure; for kNamesTakenAsOne `path` is the
// earlier entry's name). Entries that cannot be read end the check; the
// extraction reports them.
ExtractFailure archiveNamesRefusal(unzip::ArchiveHandle* archive, ExtractReport& report);

// Creates every missing directory of `path`, read as ending with '\': for
// each '\' character, shortest prefix first, the prefix through it is
// created when nothing exists there; prefixes that exist (a drive root, a
// directory made earlier) are passed over. False as soon as a creation
// fails; the directories made before stay. Then `report` gets the prefix as
// its path, the OS error, and kFileInTheWay when something other than a
// directory stands there, else kDirectoryNotMade. Goes through
// port::current().
bool createDirectoryTree(const std::string& path, ExtractReport& report);

}  // namespace zip_component
