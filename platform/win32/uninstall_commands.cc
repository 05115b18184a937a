// The platform's removal and upgrade commands on Win32: the uninstall entry
// (uninstall_entry.h), the uninstaller and the install record written
// inside the install transaction, the removal of an installed product.
//
// Sections: finding an installed product; the install's part; removal;
// asking.
#include <windows.h>

#include <set>

#include "image/payload_section.h"
#include "image/pe_image.h"
#include "platform/install_record.h"
#include "platform/removal.h"
#include "platform/uninstaller_image.h"
#include "platform/whole_file.h"
#include "platform/win32/owned.h"
#include "platform/win32/system_text.h"
#include "platform/win32/uninstall_entry.h"
#include "platform/win32/win32_platform.h"
#include "port/port.h"
#include "port/own_program_file.h"

namespace platform::win32 {
namespace {

RemovalRelay removalRelay = nullptr;

// The headers are mapped at the image base, within its first page.
inline constexpr std::size_t kHeaderPage = 4096;

std::string today() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char date[16];
  wsprintfA(date, "%04u%02u%02u", now.wYear, now.wMonth, now.wDay);
  return date;
}

// This program's uninstaller image: its own file up to the payload section,
// the payload section as mapped.
bool makeUninstallerImage(std::string* image, std::string* reason) {
  const auto* base = reinterpret_cast<const std::uint8_t*>(GetModuleHandleW(nullptr));
  image::PeHeaders headers;
  if (!image::readPeHeaders({base, kHeaderPage}, &headers, reason)) return false;
  const image::SectionHeader* section = image::payloadSectionOf(headers);
  if (section == nullptr) {
    *reason = "no payload section";
    return false;
  }
  const std::string path = port::programPath();
  port::Port& os = port::current();
  const port::FileHandle file = os.openForRead(path.c_str());
  if (file == port::kInvalidHandle) {
    *reason = describeSystemError(os.lastError());
    return false;
  }
  std::string stubPart(section->pointerToRawData, '\0');
  std::uint32_t got = 0;
  const bool read = os.read(file, stubPart.data(), static_cast<std::uint32_t>(stubPart.size()), &got);
  os.close(file);
  if (!read || got != stubPart.size()) {
    *reason = describeSystemError(os.lastError());
    return false;
  }
  return uninstallerImage({reinterpret_cast<const std::uint8_t*>(stubPart.data()), stubPart.size()},
                          {base + section->virtualAddress, section->virtualSize}, image, reason);
}

}  // namespace

// ---- Finding an installed product ------------------------------------------------------

std::optional<InstalledProduct> Win32Platform::findInstalled(const char* id, bool perUser) {
  return readUninstallEntry(id, perUser);
}

bool Win32Platform::holdsEntries(const char* folder) {
  std::wstring pattern = wideText(folder);
  if (pattern.empty()) return false;
  if (pattern.back() != L'\\') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW found{};
  const Owned<FileSearch> search(FindFirstFileW(pattern.c_str(), &found));
  if (!search) return false;
  bool any = false;
  do {
    any = wcscmp(found.cFileName, L".") != 0 && wcscmp(found.cFileName, L"..") != 0;
  } while (!any && FindNextFileW(search.get(), &found));
  return any;
}

std::optional<std::string> Win32Platform::recordedId(const char* folder) {
  InstallRecord record;
  RecordRead read{};
  std::uint32_t error = 0;
  if (!readInstallRecord(std::string(folder) + kInstallRecordName, &record, &read, &error) ||
      read != RecordRead::kRead) {
    return std::nullopt;
  }
  return record.id;
}

// ---- The install's part ---------------------------------------------------------------

void Win32Platform::planUninstall(const UninstallEntry& entry, const char* shortcut) {
  uninstall_ = entry;
  shortcut_ = shortcut;
  previous_ = InstallRecord{};
  extras_ = InstallExtras{{kUninstallerName, kInstallRecordName}, {}};
  InstallRecord record;
  RecordRead read{};
  std::uint32_t error = 0;
  if (readInstallRecord(entry.folder + kInstallRecordName, &record, &read, &error) &&
      read == RecordRead::kRead && record.id == entry.id) {
    previous_ = record;
    extras_.dropped = record.files;  // the plan passes over those the product still has
  }
}

UninstallWrite Win32Platform::writeUninstall() {
  UninstallWrite outcome;
  if (!uninstall_) return outcome;
  runAnswering([&] {
    const UninstallEntry& entry = *uninstall_;
    std::string image;
    const std::string uninstaller = entry.folder + kUninstallerName;
    std::uint32_t error = 0;
    if (!makeUninstallerImage(&image, &outcome.reason)) {
      outcome = {false, uninstaller, outcome.reason};
      return;
    }
    if (!writeWholeFile(uninstaller, image, &error)) {
      outcome = {false, uninstaller, describeSystemError(error != 0 ? error : port::kErrorDiskFull)};
      return;
    }
    const InstallPlan& plan = install_.plan();
    InstallRecord record;
    record.id = entry.id;
    record.version = entry.displayVersion;
    record.scope = entry.perUser ? "user" : "machine";
    record.shortcut = shortcut_;
    record.files = plan.productFiles;
    // The archive file too: it stays when the program ends before the finish.
    if (archiveFile_.compare(0, entry.folder.size(), entry.folder) == 0) {
      record.files.insert(record.files.begin(), archiveFile_.substr(entry.folder.size()));
    }
    record.directories = plan.productDirectories;
    std::set<std::string> directories(record.directories.begin(), record.directories.end());
    for (const std::string& old : previous_.directories) {
      if (directories.insert(old).second) record.directories.push_back(old);
    }
    const std::string recordFile = entry.folder + kInstallRecordName;
    if (!writeInstallRecord(recordFile, record, &error)) {
      outcome = {false, recordFile, describeSystemError(error != 0 ? error : port::kErrorDiskFull)};
      return;
    }
    UninstallEntry dated = entry;
    if (dated.installDate.empty()) dated.installDate = today();
    if (!entryChange_.write(dated, &error)) {
      outcome = {false, uninstallKeyName(entry.id, entry.perUser), describeSystemError(error)};
    }
  });
  return outcome;
}

// ---- Removal -------------------------------------------------------------------------------

RemovalOutcome removeInstalledProduct(const char* folder) {
  RemovalOutcome outcome;
  const std::string recordFile = std::string(folder) + kInstallRecordName;
  InstallRecord record;
  RecordRead read{};
  std::uint32_t error = 0;
  if (!readInstallRecord(recordFile, &record, &read, &error)) {
    return {RemovalOutcome::Result::kNoRecord, recordFile, "", {}};
  }
  if (read != RecordRead::kRead) return {RemovalOutcome::Result::kRecordDamaged, recordFile, "", {}};
  outcome.id = record.id;
  outcome.notRemoved = platform::removeInstalled(folder, record);
  const bool perUser = record.scope == "user";
  if (outcome.notRemoved.empty() && !deleteUninstallEntry(record.id, perUser)) {
    outcome.notRemoved.push_back(uninstallKeyName(record.id, perUser));
  }
  if (!outcome.notRemoved.empty()) {
    outcome.result = RemovalOutcome::Result::kNotAllRemoved;
    return outcome;
  }
  port::current().deleteFile(recordFile.c_str());
  return outcome;
}

void setRemovalRelay(RemovalRelay relay) { removalRelay = relay; }

RemovalOutcome Win32Platform::removeInstalled(const char* folder) {
  RemovalOutcome outcome;
  runAnswering([&] { outcome = removalRelay ? removalRelay(folder) : removeInstalledProduct(folder); });
  return outcome;
}

// ---- Asking ------------------------------------------------------------------------------

bool Win32Platform::askYesNo(const char* title, const char* text) {
  return MessageBoxW(GetActiveWindow(), wideText(text).c_str(), wideText(title).c_str(),
                     MB_YESNO | MB_ICONQUESTION | MB_SETFOREGROUND) == IDYES;
}

}  // namespace platform::win32
