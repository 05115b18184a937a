// hold_file PATH MARKER: keeps PATH open for reading, shared for reading
// only, as a program that has the file open would, until it is ended; once
// the file is open it creates the file MARKER, so a test knows. Exits 1 when
// PATH cannot be opened.
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: hold_file PATH MARKER\n");
    return 64;
  }
  HANDLE file = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ, /*lpSecurityAttributes=*/nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, /*hTemplateFile=*/nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "hold_file: cannot open %s (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  HANDLE marker = CreateFileA(argv[2], GENERIC_WRITE, 0, /*lpSecurityAttributes=*/nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, /*hTemplateFile=*/nullptr);
  if (marker != INVALID_HANDLE_VALUE) CloseHandle(marker);
  for (int minute = 0; minute < 10; ++minute) Sleep(60 * 1000);
  CloseHandle(file);
  return 0;
}
