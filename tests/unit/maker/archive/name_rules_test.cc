// Names in messages: each code page 936 character in the maker's encoding
// (UTF-8, or the bytes as they are under a GBK locale), and what is no
// character, or would mislead (control characters, a backslash), as \xNN.
#include "maker/archive/name_rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct Case {
  const char* what;
  std::string name;
  std::string utf8;  // as shown in UTF-8
  std::string gbk;   // as shown under a GBK locale
};

const Case kCases[] = {
    {"ASCII", "Bin/Kelvoro.exe", "Bin/Kelvoro.exe", "Bin/Kelvoro.exe"},
    {"two-byte characters", "\xD7\xCA\xD4\xB4/\xC1\xFA/gone.txt", "资源/龙/gone.txt",
     "\xD7\xCA\xD4\xB4/\xC1\xFA/gone.txt"},
    {"a trail byte that is a backslash", "\xB5\x5C.txt", "\xE7\xA4\xAC.txt", "\xB5\x5C.txt"},
    {"the euro sign's single byte", "\x80", "\xE2\x82\xAC", "\x80"},
    {"a user-defined code", "\xAA\xA1", "\xEE\x80\x80", "\xAA\xA1"},
    {"a control character", "Read\x01me.txt", "Read\\x01me.txt", "Read\\x01me.txt"},
    {"a backslash", "Docs\\x.txt", "Docs\\x5Cx.txt", "Docs\\x5Cx.txt"},
    {"a lead byte at the end", "ab\x81", "ab\\x81", "ab\\x81"},
    {"a lead byte before a byte no trail", "\x81\x7F!", "\\x81\\x7F!", "\\x81\\x7F!"},
};

TEST(PrintableName, InUtf8) {
#ifndef _WIN32
  setenv("LC_ALL", "C.UTF-8", 1);
#endif
  for (const Case& c : kCases) EXPECT_EQ(c.utf8, maker::printableName(c.name)) << c.what;
}

#ifndef _WIN32
TEST(PrintableName, UnderAGbkLocaleAsItsOwnBytes) {
  for (const char* locale : {"zh_CN.GBK", "zh_CN.gb18030", "zh_CN", "zh_SG.GB2312@x"}) {
    setenv("LC_ALL", locale, 1);
    for (const Case& c : kCases) {
      EXPECT_EQ(c.gbk, maker::printableName(c.name)) << locale << ": " << c.what;
    }
  }
  for (const char* locale : {"zh_CN.UTF-8", "zh_TW.Big5", "C"}) {
    setenv("LC_ALL", locale, 1);
    EXPECT_EQ("资源", maker::printableName("\xD7\xCA\xD4\xB4")) << locale;
  }
  unsetenv("LC_ALL");
}

// Without LC_ALL, LC_CTYPE decides before LANG, as the C library reads them.
TEST(PrintableName, LcCtypeBeforeLang) {
  unsetenv("LC_ALL");
  const std::string name = "\xD7\xCA\xD4\xB4";
  setenv("LC_CTYPE", "zh_CN.GBK", 1);
  setenv("LANG", "en_US.UTF-8", 1);
  EXPECT_EQ(name, maker::printableName(name));
  setenv("LC_CTYPE", "C.UTF-8", 1);
  setenv("LANG", "zh_CN.GBK", 1);
  EXPECT_EQ("资源", maker::printableName(name));
  unsetenv("LC_CTYPE");
  EXPECT_EQ(name, maker::printableName(name)) << "LANG alone";
  unsetenv("LANG");
}
#endif

}  // namespace
