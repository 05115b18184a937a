// The uninstaller's two processes (see removal_relay.h).
//
// Sections: the command line; the report over the pipe; the uninstaller;
// the copy.
#include "app/win32/removal_relay.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>
#include <vector>

#include "app/flow/removal.h"
#include "platform/install_record.h"
#include "port/wide_text.h"

namespace app::win32 {
namespace {

using Result = platform::RemovalOutcome::Result;

std::string narrow(const std::wstring& wideText) {
  std::string text;
  return port::codePage936FromWide(wideText, &text) ? text : std::string();
}

std::wstring wide(const std::string& text) {
  std::wstring result;
  return port::wideFromCodePage936(text, &result) ? result : std::wstring();
}

std::wstring ownPath() {
  std::wstring path(32768, L'\0');
  const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
  path.resize(length);
  return path;
}

// ---- The report over the pipe ------------------------------------------------------------

// The result as one byte, then the path and each path not removed, each
// ending in a NUL.
std::string reportBytes(const platform::RemovalOutcome& outcome) {
  std::string bytes(1, static_cast<char>(outcome.result));
  bytes.append(outcome.path).push_back('\0');
  for (const std::string& path : outcome.notRemoved) bytes.append(path).push_back('\0');
  return bytes;
}

std::optional<platform::RemovalOutcome> readReport(const std::string& bytes) {
  if (bytes.empty() || static_cast<unsigned char>(bytes[0]) > static_cast<int>(Result::kNotAllRemoved)) {
    return std::nullopt;
  }
  platform::RemovalOutcome outcome;
  outcome.result = static_cast<Result>(bytes[0]);
  std::vector<std::string> texts;
  for (std::size_t start = 1, end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1) {
    texts.push_back(bytes.substr(start, end - start));
  }
  if (texts.empty()) return std::nullopt;
  outcome.path = texts.front();
  outcome.notRemoved.assign(texts.begin() + 1, texts.end());
  return outcome;
}

platform::RemovalOutcome notRemoved(const std::wstring& path) {
  platform::RemovalOutcome outcome;
  outcome.result = Result::kNotAllRemoved;
  outcome.notRemoved.push_back(narrow(path));
  return outcome;
}

}  // namespace

// ---- The command line ------------------------------------------------------------------------

RemovalArguments removalArguments() {
  RemovalArguments arguments;
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) return arguments;
  for (int i = 1; i < count; ++i) {
    const std::wstring word = words[i];
    const bool hasValue = i + 1 < count;
    if (word == L"/S") {
      arguments.silent = true;
    } else if (word == L"--removing" && hasValue) {
      arguments.folder = narrow(words[++i]) + "\\";
    } else if (word == L"--signal" && hasValue) {
      arguments.signal = static_cast<std::uintptr_t>(std::wcstoull(words[++i], nullptr, 10));
    } else if (word == L"--parent" && hasValue) {
      arguments.parent = static_cast<std::uintptr_t>(std::wcstoull(words[++i], nullptr, 10));
    }
  }
  LocalFree(words);
  return arguments;
}

// ---- The uninstaller ------------------------------------------------------------------------

platform::RemovalOutcome relayRemoval(const std::string& folder) {
  const std::wstring self = ownPath();
  wchar_t temporary[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, temporary);
  if (length == 0 || length > MAX_PATH) return notRemoved(self);
  const std::wstring directory(temporary, length);
  const std::wstring copy = directory + L"Uninstall-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                            std::to_wstring(GetTickCount()) + L".exe";
  if (!CopyFileW(self.c_str(), copy.c_str(), /*bFailIfExists=*/TRUE)) return notRemoved(self);

  SECURITY_ATTRIBUTES inherited{sizeof inherited, /*lpSecurityDescriptor=*/nullptr, /*bInheritHandle=*/TRUE};
  // The copy's file goes when the last handle to it closes: the copy's, at its end.
  HANDLE deleteOnClose = CreateFileW(copy.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_DELETE, &inherited,
                                     OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, /*hTemplateFile=*/nullptr);
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  HANDLE parent = nullptr;
  const bool ready =
      deleteOnClose != INVALID_HANDLE_VALUE && CreatePipe(&readEnd, &writeEnd, &inherited, 0) &&
      SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0) &&
      DuplicateHandle(GetCurrentProcess(), GetCurrentProcess(), GetCurrentProcess(), &parent, SYNCHRONIZE,
                      /*bInheritHandle=*/TRUE, 0);
  PROCESS_INFORMATION started{};
  bool running = false;
  if (ready) {
    // Without its last '\\', which would quote the closing quote.
    std::wstring unquoted = wide(folder);
    if (!unquoted.empty() && unquoted.back() == L'\\') unquoted.pop_back();
    std::wstring commandLine = L"\"" + copy + L"\" --removing \"" + unquoted + L"\" --signal " +
                               std::to_wstring(reinterpret_cast<std::uintptr_t>(writeEnd)) + L" --parent " +
                               std::to_wstring(reinterpret_cast<std::uintptr_t>(parent));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    running = CreateProcessW(copy.c_str(), commandLine.data(), nullptr, nullptr, /*bInheritHandles=*/TRUE, 0,
                             nullptr, directory.c_str(), &startup, &started) != 0;
  }
  if (writeEnd != nullptr) CloseHandle(writeEnd);  // the copy holds its own now
  if (parent != nullptr) CloseHandle(parent);
  if (deleteOnClose != INVALID_HANDLE_VALUE) CloseHandle(deleteOnClose);
  if (!running) {
    if (readEnd != nullptr) CloseHandle(readEnd);
    DeleteFileW(copy.c_str());
    return notRemoved(self);
  }
  CloseHandle(started.hThread);
  std::string report;
  char piece[4096];
  DWORD got = 0;
  while (ReadFile(readEnd, piece, sizeof piece, &got, nullptr) && got > 0) report.append(piece, got);
  CloseHandle(readEnd);
  CloseHandle(started.hProcess);
  const std::optional<platform::RemovalOutcome> outcome = readReport(report);
  return outcome ? *outcome : notRemoved(self);
}

// ---- The copy ---------------------------------------------------------------------------------

int runRemovalCopy(const RemovalArguments& arguments, const RemoveInstalled& remove) {
  const std::string& folder = *arguments.folder;
  const platform::RemovalOutcome outcome = remove(folder);
  const HANDLE signal = reinterpret_cast<HANDLE>(arguments.signal);
  const std::string report = reportBytes(outcome);
  DWORD written = 0;
  WriteFile(signal, report.data(), static_cast<DWORD>(report.size()), &written, nullptr);
  CloseHandle(signal);
  if (outcome.result != Result::kRemoved) return flow::kNotAllRemoved;
  const HANDLE parent = reinterpret_cast<HANDLE>(arguments.parent);
  WaitForSingleObject(parent, 30'000);
  CloseHandle(parent);
  const std::wstring wideFolder = wide(folder);
  const std::wstring uninstaller = wideFolder + wide(platform::kUninstallerName);
  // The uninstaller's file is held a moment after its process ends.
  for (int attempt = 0; attempt < 50 && !DeleteFileW(uninstaller.c_str()) &&
                        GetFileAttributesW(uninstaller.c_str()) != INVALID_FILE_ATTRIBUTES;
       ++attempt) {
    Sleep(100);
  }
  RemoveDirectoryW(wideFolder.c_str());  // stays while it holds the user's files
  return flow::kRemoved;
}

}  // namespace app::win32
