// install_report.exe: what an install left behind, as Windows sees it, for
// the end-to-end tests to read.
//
//   install_report shortcut FILE   the shell link loaded back through
//                                  IShellLinkA: target, working directory,
//                                  description, arguments, show command
//   install_report attributes DIR  "attributes=XX path" for every file below DIR
//   install_report message TITLE   the text of the message box titled TITLE
//   install_report parent PROGRAM  the file name of the program that started
//                                  the running PROGRAM ("Kelvoro.exe"), or
//                                  "ended" when that one is gone
//   install_report memory PROGRAM  the running PROGRAM's private bytes now
//                                  and at their peak (GetProcessMemoryInfo)
//
// Texts are code page 936. Exit code 0, 1 when the thing is not there, 2 for
// a wrong command line.
#include <windows.h>
#include <shlobj.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win32/owned.h"

namespace {

using platform::win32::ComPtr;
using platform::win32::FileObject;
using platform::win32::FileSearch;
using platform::win32::KernelObject;
using platform::win32::Owned;

// Prints the shell link FILE's fields; false when it cannot be loaded.
bool printShortcut(const wchar_t* file) {
  ComPtr<IShellLinkA> link;
  ComPtr<IPersistFile> persist;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, /*pUnkOuter=*/nullptr, CLSCTX_INPROC_SERVER,
                              IID_IShellLinkA, link.outVoid())) ||
      FAILED(link->QueryInterface(IID_IPersistFile, persist.outVoid())) ||
      FAILED(persist->Load(file, STGM_READ))) {
    return false;
  }
  char text[MAX_PATH * 2] = {};
  link->GetPath(text, sizeof text, /*pfd=*/nullptr, SLGP_RAWPATH);
  std::printf("target=%s\n", text);
  text[0] = '\0';
  link->GetWorkingDirectory(text, sizeof text);
  std::printf("directory=%s\n", text);
  text[0] = '\0';
  link->GetDescription(text, sizeof text);
  std::printf("description=%s\n", text);
  text[0] = '\0';
  link->GetArguments(text, sizeof text);
  std::printf("arguments=%s\n", text);
  int show = 0;
  link->GetShowCmd(&show);
  std::printf("show=%d\n", show);
  return true;
}

int reportShortcut(const char* file) {
  if (FAILED(CoInitialize(nullptr))) return 1;
  wchar_t wide[MAX_PATH] = {};
  MultiByteToWideChar(CP_ACP, /*dwFlags=*/0, file, /*cbMultiByte=*/-1, wide, MAX_PATH);
  const bool printed = printShortcut(wide);
  CoUninitialize();
  return printed ? 0 : 1;
}

void reportAttributes(const std::string& directory) {
  WIN32_FIND_DATAA found;
  const Owned<FileSearch> search(FindFirstFileA((directory + "\\*").c_str(), &found));
  if (!search) return;
  do {
    if (std::strcmp(found.cFileName, ".") == 0 || std::strcmp(found.cFileName, "..") == 0) continue;
    const std::string path = directory + "\\" + found.cFileName;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      reportAttributes(path);
    } else {
      std::printf("attributes=%02lx %s\n", GetFileAttributesA(path.c_str()), path.c_str());
    }
  } while (FindNextFileA(search.get(), &found));
}

BOOL CALLBACK printStatic(HWND child, LPARAM) {
  char name[32] = {};
  GetClassNameA(child, name, sizeof name);
  if (lstrcmpiA(name, "Static") != 0) return TRUE;
  char text[4096] = {};
  if (GetWindowTextA(child, text, sizeof text) > 0) std::printf("%s\n", text);
  return TRUE;
}

int reportMessage(const char* title) {
  HWND box = FindWindowA("#32770", title);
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  if (std::strcmp(argv[1], "shortcut") == 0) return reportShortcut(argv[2]);
  if (std::strcmp(argv[1], "attributes") == 0) {
    if (GetFileAttributesA(argv[2]) == INVALID_FILE_ATTRIBUTES) return 1;
    reportAttributes(argv[2]);
    return 0;
  }
  if (std::strcmp(argv[1], "message") == 0) return reportMessage(argv[2]);
  if (std::strcmp(argv[1], "parent") == 0) return reportParent(argv[2]);
  if (std::strcmp(argv[1], "memory") == 0) return reportMemory(argv[2]);
  return 2;
}
