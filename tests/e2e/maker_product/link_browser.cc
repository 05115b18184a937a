// link_browser.exe: the browser of the maker-product test, registered for
// https addresses. It writes the address it was started with, the program
// that started it and whether it runs elevated to link_browser.txt beside
// itself, then ends. (No real browser runs here.)
#include <windows.h>
#include <tlhelp32.h>

#include <cstdio>
#include <string>

#include "platform/win32/owned.h"

namespace {

using platform::win32::FileObject;
using platform::win32::KernelObject;
using platform::win32::Owned;

std::string parentName() {
  const Owned<FileObject> snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return "unknown";
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  DWORD parent = 0;
  for (BOOL more = Process32First(snapshot.get(), &entry); more; more = Process32Next(snapshot.get(), &entry)) {
    if (entry.th32ProcessID == GetCurrentProcessId()) parent = entry.th32ParentProcessID;
  }
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot.get(), &entry); more; more = Process32Next(snapshot.get(), &entry)) {
    if (entry.th32ProcessID == parent) return entry.szExeFile;
  }
  return "ended";
}

bool elevated() {
  Owned<KernelObject> token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.out())) return false;
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  return GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &size) &&
         elevation.TokenIsElevated != 0;
}

}  // namespace

int main(int argc, char** argv) {
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::string log = self;
  log = log.substr(0, log.find_last_of('\\') + 1) + "link_browser.txt";
  std::FILE* out = std::fopen(log.c_str(), "w");
  if (out == nullptr) return 1;
  std::fprintf(out, "address=%s\nparent=%s\nelevated=%d\n", argc > 1 ? argv[1] : "",
               parentName().c_str(), elevated() ? 1 : 0);
  return std::fclose(out) == 0 ? 0 : 1;
}
