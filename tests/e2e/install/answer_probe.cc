// answer_probe.exe SECONDS STOPFILE [FOUNDFILE]: how long the setup program's
// window goes without answering. Finds the window (class BrisolanSetupWindow),
// creates FOUNDFILE when given (so a caller can wait for that), then asks
// it every 50 ms for an answer (SendMessageTimeout with WM_NULL, which the
// window's thread answers only when it dispatches messages) until the file
// STOPFILE exists, the window is gone or SECONDS have passed, and prints
//
//   answers=N longest_gap_ms=G longest_wait_ms=W
//
// G: the longest time between two answers (the 50 ms pause included); W: the
// longest one request waited. Exit code 0, 1 when no window was found within
// 15 s, 2 for a wrong command line.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr char kWindowClass[] = "BrisolanSetupWindow";
constexpr DWORD kPause = 50;           // ms between two requests
constexpr UINT kRequestTimeout = 60000;  // ms one request may wait for its answer

// Milliseconds from a fixed point, with sub-millisecond steps.
double nowMs() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

HWND findWindow(DWORD waitMs) {
  const double start = nowMs();
  for (;;) {
    if (HWND window = FindWindowA(kWindowClass, /*lpWindowName=*/nullptr)) return window;
    if (nowMs() - start > waitMs) return nullptr;
    Sleep(kPause);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: answer_probe SECONDS STOPFILE [FOUNDFILE]\n");
    return 2;
  }
  const double limitMs = std::atof(argv[1]) * 1000.0;
  const char* stopFile = argv[2];
  HWND window = findWindow(15000);
  if (window == nullptr) {
    std::printf("no window\n");
    return 1;
  }
  if (argc == 4) {
    const HANDLE found = CreateFileA(argv[3], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    if (found == INVALID_HANDLE_VALUE) {
      std::printf("cannot create %s\n", argv[3]);
      return 1;
    }
    CloseHandle(found);
  }
  const double start = nowMs();
  double lastAnswer = start;
  double longestGap = 0;
  double longestWait = 0;
  long answers = 0;
  while (nowMs() - start < limitMs &&
         GetFileAttributesA(stopFile) == INVALID_FILE_ATTRIBUTES && IsWindow(window)) {
    const double asked = nowMs();
    DWORD_PTR result = 0;
    const LRESULT answered = SendMessageTimeoutA(window, WM_NULL, /*wParam=*/0, /*lParam=*/0,
                                                 SMTO_NORMAL, kRequestTimeout, &result);
    const double now = nowMs();
    if (answered == 0) break;  // gone, or no answer in a minute
    ++answers;
    if (now - asked > longestWait) longestWait = now - asked;
    if (now - lastAnswer > longestGap) longestGap = now - lastAnswer;
    lastAnswer = now;
    Sleep(kPause);
  }
  std::printf("answers=%ld longest_gap_ms=%.0f longest_wait_ms=%.0f\n", answers, longestGap,
              longestWait);
  return 0;
}
