// The record an install with an uninstaller leaves in its install folder
// ("Uninstall.dat"): what it wrote, for the uninstaller to remove exactly
// that and for the next version's install to find the files only this one
// had. Written by the install inside its transaction; read by the
// uninstaller and by an upgrade.
//
// Layout, little-endian, back to back:
//
// | Offset | Width | Field |
// |---|---|---|
// | 0 | 8 | the tag "BRISREC\0" |
// | 8 | 4 | the layout's version, 1 |
// | 12 | 4 | n, the body's length |
// | 16 | n | the body: the id, the version, the scope and the shortcut as texts ending in a NUL; the file count (4 bytes) and the files; the directory count (4 bytes) and the directories |
// | 16 + n | 4 | the CRC-32 of every byte before it |
//
// Texts are code page 936; files and directories are relative to the
// install folder, directories each after its parent.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

inline constexpr char kInstallRecordName[] = "Uninstall.dat";
inline constexpr char kUninstallerName[] = "Uninstall.exe";
inline constexpr std::uint32_t kInstallRecordVersion = 1;

struct InstallRecord {
  std::string id;        // the uninstall entry's key name
  std::string version;   // the product version installed, as the entry shows it
  std::string scope;     // "machine" (HKLM) or "user" (HKCU): where the entry is
  std::string shortcut;  // the desktop shortcut's full path; empty: none
  std::vector<std::string> files;        // the product's files, the record and uninstaller aside
  std::vector<std::string> directories;  // the product's directories, each after its parent
};

// The record's bytes, laid out as above.
std::string installRecordBytes(const InstallRecord& record);

enum class RecordRead {
  kRead,     // `*record` holds it
  kDamaged,  // cut short, its checksum or its layout does not add up, or a
             // name the extraction would refuse (one that leaves the folder)
  kNewer,    // written by a later layout this program cannot read
};

// Reads a record from its bytes.
RecordRead parseInstallRecord(const std::string& bytes, InstallRecord* record);

// Writes `record` to `file` anew, through port::current(); false with the
// port's error in *error (0 for a short write).
bool writeInstallRecord(const std::string& file, const InstallRecord& record, std::uint32_t* error);

// Reads the file whole, through port::current(). False when it cannot be
// opened or read (*error: the port's error); otherwise true with *read
// saying what it held.
bool readInstallRecord(const std::string& file, InstallRecord* record, RecordRead* read,
                       std::uint32_t* error);

}  // namespace platform
