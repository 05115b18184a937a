// hold_file PATH MARKER: keeps PATH open for reading, shared for reading
// only, as a program that has the file open would, until it is ended; once
// the file is open it creates the file MARKER, so a test knows. Exits 1 when
// PATH cannot be opened.
#include <windows.h>

#include <cstdio>

#include "platform/win32/owned.h"

using platform::win32::FileObject;
using platform::win32::Owned;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: hold_file PATH MARKER\n");
    return 64;
  }
  const Owned<FileObject> file(CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ,
                                           /*lpSecurityAttributes=*/nullptr, OPEN_EXISTING,
                                           FILE_ATTRIBUTE_NORMAL, /*hTemplateFile=*/nullptr));
  if (!file) {
    std::fprintf(stderr, "hold_file: cannot open %s (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  // Made and closed at once: its existence is the signal.
  Owned<FileObject>(CreateFileA(argv[2], GENERIC_WRITE, /*dwShareMode=*/0,
                                /*lpSecurityAttributes=*/nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, /*hTemplateFile=*/nullptr));
  for (int minute = 0; minute < 10; ++minute) Sleep(60 * 1000);
  return 0;
}
