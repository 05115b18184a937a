// caption_ink.exe TEXT...: each TEXT drawn for the test as the setup draws
// its captions (DrawTextW, one line, the system's default GUI font, with the
// font links of the prefix), in black on white, and printed as its ink: a
// line "ink WIDTH HEIGHT", then HEIGHT lines of WIDTH characters, '#' where
// the text put any colour and '.' elsewhere, cut to the ink's bounds. The
// texts come in as wide strings, so they are what the test gave under any
// system code page; the tests compare this ink with the caption's on the
// screen. Also `caption_ink.exe --code-page`: the system's ANSI code page.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

void printInk(const std::wstring& text) {
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  RECT measured{0, 0, 0, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured,
            DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
  const int width = measured.right + 8, height = measured.bottom + 8;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = SelectObject(dc, bitmap);
  RECT all{0, 0, width, height};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  RECT place{4, 4, width, height};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place, DT_SINGLELINE | DT_NOPREFIX);
  GdiFlush();
  const auto* pixels = static_cast<const DWORD*>(bits);
  int left = width, top = height, right = -1, bottom = -1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if ((pixels[y * width + x] & 0xFFFFFF) == 0xFFFFFF) continue;
      if (x < left) left = x;
      if (x > right) right = x;
      if (y < top) top = y;
      if (y > bottom) bottom = y;
    }
  }
  if (right < 0) {
    std::printf("ink 0 0\n");
  } else {
    std::printf("ink %d %d\n", right - left + 1, bottom - top + 1);
    for (int y = top; y <= bottom; ++y) {
      std::string row;
      for (int x = left; x <= right; ++x) {
        row.push_back((pixels[y * width + x] & 0xFFFFFF) == 0xFFFFFF ? '.' : '#');
      }
      std::printf("%s\n", row.c_str());
    }
  }
  SelectObject(dc, previous);
  DeleteObject(bitmap);
  SelectObject(dc, font);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr || count < 2) return 2;
  if (count == 2 && std::wcscmp(words[1], L"--code-page") == 0) {
    std::printf("%u\n", GetACP());
    return 0;
  }
  for (int i = 1; i < count; ++i) printInk(words[i]);
  LocalFree(words);
  return 0;
}
