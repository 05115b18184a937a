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

namespace {

int reportShortcut(const char* file) {
  if (FAILED(CoInitialize(nullptr))) return 1;
  IShellLinkA* link = nullptr;
  IPersistFile* persist = nullptr;
  int status = 1;
  wchar_t wide[MAX_PATH] = {};
  MultiByteToWideChar(CP_ACP, 0, file, -1, wide, MAX_PATH);
  if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                 reinterpret_cast<void**>(&link))) &&
      SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist))) &&
      SUCCEEDED(persist->Load(wide, STGM_READ))) {
    char text[MAX_PATH * 2] = {};
    link->GetPath(text, sizeof text, nullptr, SLGP_RAWPATH);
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
    status = 0;
  }
  if (persist != nullptr) persist->Release();
  if (link != nullptr) link->Release();
  CoUninitialize();
  return status;
}

void reportAttributes(const std::string& directory) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((directory + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (std::strcmp(found.cFileName, ".") == 0 || std::strcmp(found.cFileName, "..") == 0) continue;
    const std::string path = directory + "\\" + found.cFileName;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      reportAttributes(path);
    } else {
      std::printf("attributes=%02lx %s\n", GetFileAttributesA(path.c_str()), path.c_str());
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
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
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return false;
  entry->dwSize = sizeof *entry;
  bool found = false;
  for (BOOL more = Process32First(snapshot, entry); more; more = Process32Next(snapshot, entry)) {
    found = name != nullptr ? lstrcmpiA(entry->szExeFile, name) == 0 : entry->th32ProcessID == id;
    if (found) break;
  }
  CloseHandle(snapshot);
  return found;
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
  HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE,
                               entry.th32ProcessID);
  if (process == nullptr) return 1;
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  const BOOL got = GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                        sizeof counters);
  CloseHandle(process);
  if (!got) return 1;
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
