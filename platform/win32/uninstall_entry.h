// The uninstall entry Windows lists installed programs by:
// Software\Microsoft\Windows\CurrentVersion\Uninstall\<id> under HKLM (a
// machine-wide install) or HKCU (a per-user one), always in the 32-bit
// view, as a 32-bit program's own entries are. Written inside the install
// transaction: a change remembers what the key held before, so a rolled
// back install puts it back as it was.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::win32 {

// The key's path below the root, for `id`.
std::wstring uninstallKeyPath(const std::string& id);

// The key's whole name, its root spelt out, for messages.
std::string uninstallKeyName(const std::string& id, bool perUser);

// InstallLocation and DisplayVersion of the entry for `id`; none when
// there is no such key or it has no InstallLocation.
std::optional<InstalledProduct> readUninstallEntry(const std::string& id, bool perUser);

// Deletes the entry's key; true when it is gone (or was never there).
bool deleteUninstallEntry(const std::string& id, bool perUser);

// One write of an entry that can be undone.
class UninstallEntryChange {
 public:
  // Remembers the key's values, then writes every value of `entry` (the
  // key made when missing). False, with the system's error in *error, when
  // a step fails; undo() then puts back what was there.
  bool write(const UninstallEntry& entry, std::uint32_t* error);
  // Puts the key back as it was before write: deleted when it was not
  // there, its old values otherwise. Nothing when nothing was written.
  void undo();
  // Keeps what was written.
  void keep() { written_ = false; }

 private:
  struct Value {
    std::wstring name;
    DWORD type;
    std::vector<BYTE> data;
  };
  bool written_ = false;
  std::string id_;
  bool perUser_ = false;
  std::optional<std::vector<Value>> before_;  // none: the key was not there
};

}  // namespace platform::win32
