// The setup program's options: a third record in the payload section, after
// the window look record, that `setupkit build --product` writes when the
// product file sets a key that changes how the program runs (unattended
// installs, a per-user install). A build without such keys writes no record,
// and the program then runs as a stub's window always has.
//
// Layout, back to back with no padding:
//
// | Offset | Width | Field |
// |---|---|---|
// | 0 | 8 | the tag "OPTIONS\0" |
// | 8 | ... | items, each a key and its value: two texts ending in a NUL |
//
// The items fill the record to the section's end. A key is written once, and
// only when its value differs from the default, so a record holds at least
// one item. The keys so far:
//
// | Key | Value |
// |---|---|
// | "unattended" | "1": the command line's switches are taken (/S /D= /LOG= /?) |
// | "scope" | "user": installed for the current user, without elevation |
// | "progress" | "unpack": the bar follows the unpacking, not the fixed animation |
// | "uninstall" | "1": the install leaves an uninstaller, its record and an uninstall entry |
// | "id" | the uninstall entry's key name (default: the product's name) |
// | "about_url" | the entry's URLInfoAbout, an https address |
// | "version" | the product's version, the entry's DisplayVersion |
// | "publisher" | the maker's company, the entry's Publisher |
// | "role" | "remove": this program is an uninstaller (the install writes it) |
//
// A new item is a key here, a field in SetupOptions, a row in the key table
// of setup_options.cc (read and written there side by side).
#pragma once

#include <cstdint>
#include <string>

namespace segment {

inline constexpr char kSetupOptionsTag[8] = {'O', 'P', 'T', 'I', 'O', 'N', 'S', '\0'};

enum class InstallScope : std::uint8_t {
  kMachine,  // elevated, below the machine's program folders (the default)
  kUser,     // as the user, below %LOCALAPPDATA%\Programs
};

struct SetupOptions {
  bool unattended = false;                      // "unattended"
  InstallScope scope = InstallScope::kMachine;  // "scope"
  bool unpackProgress = false;                  // "progress"
  bool uninstall = false;                       // "uninstall"
  std::string id{};                             // "id": empty, the product's name
  std::string aboutUrl{};                       // "about_url": empty, none
  std::string version{};                        // "version"
  std::string publisher{};                      // "publisher"
  bool removal = false;                         // "role": "remove"
};

// Reads a record laid out as above over the defaults. False, with `*options`
// unspecified, when the tag differs, a text runs off the end, a key is
// unknown or comes twice, a value is not one its key takes, or the record
// holds no item.
bool parseSetupOptions(const std::uint8_t* start, std::uint32_t length, SetupOptions* options);

// The record's bytes for `options`: empty when every option has its default
// (no record is written then).
std::string setupOptionsRecord(const SetupOptions& options);

}  // namespace segment
