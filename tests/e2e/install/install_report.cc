// install_report.exe: what an install left behind, as Windows sees it, for
// the end-to-end tests to read.
//
//   install_report shortcut FILE   the shell link loaded back through
//                                  IShellLinkW: target, working directory,
//                                  description, arguments, show command
//   install_report attributes DIR  "attributes=XX path" for every file below DIR
//   install_report message TITLE   the text of the message box titled TITLE
//   install_report parent PROGRAM  the file name of the program that started
//                                  the running PROGRAM ("Kelvoro.exe"), or
//                                  "ended" when that one is gone
//   install_report memory PROGRAM  the running PROGRAM's private bytes now
//                                  and at their peak (GetProcessMemoryInfo)
//   install_report version FILE    FILE's version information as
//                                  GetFileVersionInfo reads it: the fixed
//                                  versions and the strings of its first
//                                  translation
//
// Texts are code page 936, read through the wide calls and the command line
// as wide strings, so the report is the same under every system code page.
// Exit code 0, 1 when the thing is not there, 2 for
// a wrong command line.
#include <windows.h>
#include <shlobj.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <cwchar>

#include "platform/win32/owned.h"
#include "support/wide_command_line.h"

namespace {

using platform::win32::ComPtr;
using platform::win32::FileObject;
using platform::win32::FileSearch;
using platform::win32::KernelObject;
using platform::win32::Owned;
using testing_support::inCodePage936;
using testing_support::wideOf;

// Prints the shell link FILE's fields; false when it cannot be loaded.
bool printShortcut(const wchar_t* file) {
  ComPtr<IShellLinkW> link;
  ComPtr<IPersistFile> persist;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, /*pUnkOuter=*/nullptr, CLSCTX_INPROC_SERVER,
                              IID_IShellLinkW, link.outVoid())) ||
      FAILED(link->QueryInterface(IID_IPersistFile, persist.outVoid())) ||
      FAILED(persist->Load(file, STGM_READ))) {
    return false;
  }
  wchar_t text[MAX_PATH * 2] = {};
  const int size = MAX_PATH * 2;
  link->GetPath(text, size, /*pfd=*/nullptr, SLGP_RAWPATH);
  std::printf("target=%s\n", inCodePage936(text).c_str());
  text[0] = L'\0';
  link->GetWorkingDirectory(text, size);
  std::printf("directory=%s\n", inCodePage936(text).c_str());
  text[0] = L'\0';
  link->GetDescription(text, size);
  std::printf("description=%s\n", inCodePage936(text).c_str());
  text[0] = L'\0';
  link->GetArguments(text, size);
  std::printf("arguments=%s\n", inCodePage936(text).c_str());
  int show = 0;
  link->GetShowCmd(&show);
  std::printf("show=%d\n", show);
  return true;
}

int reportShortcut(const std::string& file) {
  if (FAILED(CoInitialize(nullptr))) return 1;
  const bool printed = printShortcut(wideOf(file).c_str());
  CoUninitialize();
  return printed ? 0 : 1;
}

void reportAttributes(const std::wstring& directory) {
  WIN32_FIND_DATAW found;
  const Owned<FileSearch> search(FindFirstFileW((directory + L"\\*").c_str(), &found));
  if (!search) return;
  do {
    if (std::wcscmp(found.cFileName, L".") == 0 || std::wcscmp(found.cFileName, L"..") == 0) continue;
    const std::wstring path = directory + L"\\" + found.cFileName;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      reportAttributes(path);
    } else {
      std::printf("attributes=%02lx %s\n", GetFileAttributesW(path.c_str()),
                  inCodePage936(path).c_str());
    }
  } while (FindNextFileW(search.get(), &found));
}

BOOL CALLBACK printStatic(HWND child, LPARAM) {
  wchar_t name[32] = {};
  GetClassNameW(child, name, 32);
  if (lstrcmpiW(name, L"Static") != 0) return TRUE;
  wchar_t text[4096] = {};
  if (GetWindowTextW(child, text, 4096) > 0) std::printf("%s\n", inCodePage936(text).c_str());
  return TRUE;
}

int reportMessage(const std::string& title) {
  HWND box = FindWindowW(L"#32770", wideOf(title).c_str());
  if (box == nullptr) return 1;
  EnumChildWindows(box, printStatic, 0);
  return 0;
}

// The snapshot's entry for the process with `id`, or for the program `name`.
bool findProcess(DWORD id, const char* name, PROCESSENTRY32* entry) {
  const Owned<FileObject> snapshot(
      CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, /*th32ProcessID=*/0));
  if (!snapshot) return false;
  entry->dwSize = sizeof *entry;
  for (BOOL more = Process32First(snapshot.get(), entry); more;
       more = Process32Next(snapshot.get(), entry)) {
    if (name != nullptr ? lstrcmpiA(entry->szExeFile, name) == 0 : entry->th32ProcessID == id) {
      return true;
    }
  }
  return false;
}

int reportParent(const char* program) {
  PROCESSENTRY32 child, parent;
  if (!findProcess(0, program, &child)) return 1;
  std::printf("%s\n", findProcess(child.th32ParentProcessID, nullptr, &parent) ? parent.szExeFile
                                                                              : "ended");
  return 0;
}

int reportMemory(const char* program) {
  PROCESSENTRY32 entry;
  if (!findProcess(0, program, &entry)) return 1;
  const Owned<KernelObject> process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ,
                                               /*bInheritHandle=*/FALSE, entry.th32ProcessID));
  if (!process) return 1;
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process.get(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters)) {
    return 1;
  }
  std::printf("private=%lu peak_private=%lu working_set=%lu peak_working_set=%lu\n",
              static_cast<unsigned long>(counters.PrivateUsage),
              static_cast<unsigned long>(counters.PeakPagefileUsage),
              static_cast<unsigned long>(counters.WorkingSetSize),
              static_cast<unsigned long>(counters.PeakWorkingSetSize));
  return 0;
}

int reportVersion(const char* file) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(file, &ignored);
  if (size == 0) return 1;
  std::string block(size, '\0');
  if (!GetFileVersionInfoA(file, 0, size, block.data())) return 1;
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &length)) return 1;
  std::printf("file=%lu.%lu.%lu.%lu\nproduct=%lu.%lu.%lu.%lu\n", fixed->dwFileVersionMS >> 16,
              fixed->dwFileVersionMS & 0xFFFF, fixed->dwFileVersionLS >> 16,
              fixed->dwFileVersionLS & 0xFFFF, fixed->dwProductVersionMS >> 16,
              fixed->dwProductVersionMS & 0xFFFF, fixed->dwProductVersionLS >> 16,
              fixed->dwProductVersionLS & 0xFFFF);
  WORD* translation = nullptr;
  if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation",
                      reinterpret_cast<void**>(&translation), &length) ||
      length < 4) {
    return 1;
  }
  std::printf("translation=%04x%04x\n", translation[0], translation[1]);
  for (const char* key : {"ProductName", "FileDescription", "CompanyName", "LegalCopyright",
                          "Comments", "FileVersion", "ProductVersion"}) {
    char path[128];
    std::snprintf(path, sizeof path, "\\StringFileInfo\\%04x%04x\\%s", translation[0],
                  translation[1], key);
    char* value = nullptr;
    if (VerQueryValueA(block.data(), path, reinterpret_cast<void**>(&value), &length)) {
      std::printf("%s=%s\n", key, value);
    }
  }
  return 0;
}

}  // namespace

int main() {
  const std::vector<std::string> arguments = testing_support::argumentsInCodePage936();
  if (arguments.size() != 2) return 2;
  const std::string& command = arguments[0];
  const std::string& subject = arguments[1];
  if (command == "shortcut") return reportShortcut(subject);
  if (command == "attributes") {
    const std::wstring directory = wideOf(subject);
    if (GetFileAttributesW(directory.c_str()) == INVALID_FILE_ATTRIBUTES) return 1;
    reportAttributes(directory);
    return 0;
  }
  if (command == "message") return reportMessage(subject);
  if (command == "parent") return reportParent(subject.c_str());
  if (command == "memory") return reportMemory(subject.c_str());
  if (command == "version") return reportVersion(subject.c_str());
  return 2;
}
