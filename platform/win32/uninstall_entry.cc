// The uninstall entry in the registry (see uninstall_entry.h).
#include "platform/win32/uninstall_entry.h"

#include "platform/install_record.h"
#include "platform/win32/owned.h"
#include "platform/win32/system_text.h"

namespace platform::win32 {
namespace {

inline constexpr REGSAM kView = KEY_WOW64_32KEY;

// The key of every program's entry, below the root.
inline constexpr char kUninstallKeys[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

HKEY rootOf(bool perUser) { return perUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE; }

using Key = Owned<RegistryKey>;

std::optional<std::wstring> stringValue(HKEY key, const wchar_t* name) {
  DWORD type = 0, size = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ) {
    return std::nullopt;
  }
  std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>(value.size() * sizeof(wchar_t));
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(value.data()), &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  value.resize(wcsnlen(value.c_str(), value.size()));
  return value;
}

LSTATUS setString(HKEY key, const wchar_t* name, const std::string& text) {
  const std::wstring wide = wideText(text);
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                        static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
}

LSTATUS setNumber(HKEY key, const wchar_t* name, std::uint32_t number) {
  const DWORD value = number;
  return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

}  // namespace

std::wstring uninstallKeyPath(const std::string& id) { return wideText(kUninstallKeys + id); }

std::string uninstallKeyName(const std::string& id, bool perUser) {
  return std::string(perUser ? "HKEY_CURRENT_USER\\" : "HKEY_LOCAL_MACHINE\\") + kUninstallKeys + id;
}

std::optional<InstalledProduct> readUninstallEntry(const std::string& id, bool perUser) {
  Key key;
  if (RegOpenKeyExW(rootOf(perUser), uninstallKeyPath(id).c_str(), 0, KEY_QUERY_VALUE | kView, key.out()) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  const std::optional<std::wstring> location = stringValue(key.get(), L"InstallLocation");
  if (!location) return std::nullopt;
  std::optional<std::string> folder = programText(*location);
  if (!folder) return std::nullopt;
  const std::optional<std::string> version = programText(stringValue(key.get(), L"DisplayVersion").value_or(L""));
  return InstalledProduct{*folder, version.value_or("")};
}

bool deleteUninstallEntry(const std::string& id, bool perUser) {
  const LSTATUS status = RegDeleteKeyExW(rootOf(perUser), uninstallKeyPath(id).c_str(), kView, 0);
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

bool UninstallEntryChange::write(const UninstallEntry& entry, std::uint32_t* error) {
  id_ = entry.id;
  perUser_ = entry.perUser;
  before_.reset();
  {
    Key old;
    if (RegOpenKeyExW(rootOf(perUser_), uninstallKeyPath(id_).c_str(), 0, KEY_QUERY_VALUE | kView,
                      old.out()) == ERROR_SUCCESS) {
      std::vector<Value> values;
      for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD nameLength = 256, type = 0, size = 0;
        if (RegEnumValueW(old.get(), index, name, &nameLength, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) {
          break;
        }
        Value value{std::wstring(name, nameLength), type, std::vector<BYTE>(size)};
        nameLength = 256;
        if (RegEnumValueW(old.get(), index, name, &nameLength, nullptr, &type, value.data.data(), &size) ==
            ERROR_SUCCESS) {
          value.data.resize(size);
          values.push_back(std::move(value));
        }
      }
      before_ = std::move(values);
    }
  }
  written_ = true;
  Key key;
  LSTATUS status = RegCreateKeyExW(rootOf(perUser_), uninstallKeyPath(id_).c_str(), 0, nullptr, 0,
                                   KEY_SET_VALUE | kView, nullptr, key.out(), nullptr);
  const std::string uninstaller = "\"" + entry.folder + kUninstallerName + "\"";
  const std::pair<const wchar_t*, std::string> texts[] = {
      {L"DisplayName", entry.displayName},
      {L"DisplayVersion", entry.displayVersion},
      {L"Publisher", entry.publisher},
      {L"DisplayIcon", entry.displayIcon},
      {L"InstallLocation", entry.folder},
      {L"UninstallString", uninstaller},
      {L"QuietUninstallString", uninstaller + " /S"},
      {L"InstallDate", entry.installDate},
  };
  for (const auto& [name, text] : texts) {
    if (status == ERROR_SUCCESS) status = setString(key.get(), name, text);
  }
  if (status == ERROR_SUCCESS && !entry.aboutUrl.empty()) status = setString(key.get(), L"URLInfoAbout", entry.aboutUrl);
  if (status == ERROR_SUCCESS) status = setNumber(key.get(), L"EstimatedSize", entry.estimatedSizeKiB);
  if (status == ERROR_SUCCESS) status = setNumber(key.get(), L"NoModify", 1);
  if (status == ERROR_SUCCESS) status = setNumber(key.get(), L"NoRepair", 1);
  *error = static_cast<std::uint32_t>(status);
  return status == ERROR_SUCCESS;
}

void UninstallEntryChange::undo() {
  if (!written_) return;
  written_ = false;
  deleteUninstallEntry(id_, perUser_);
  if (!before_) return;
  Key key;
  if (RegCreateKeyExW(rootOf(perUser_), uninstallKeyPath(id_).c_str(), 0, nullptr, 0, KEY_SET_VALUE | kView,
                      nullptr, key.out(), nullptr) != ERROR_SUCCESS) {
    return;
  }
  for (const Value& value : *before_) {
    RegSetValueExW(key.get(), value.name.c_str(), 0, value.type, value.data.data(),
                   static_cast<DWORD>(value.data.size()));
  }
}

}  // namespace platform::win32
