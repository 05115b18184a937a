// The unattended run's command line: the switches read from the text after
// the program's name, the lines refused with the switch named, and what the
// start makes of each.
#include "app/unattended/switches.h"

#include <gtest/gtest.h>

#include <string>

#include "app/unattended/start_plan.h"

namespace app::unattended {
namespace {

TEST(Switches, ReadsEachSwitchAndTheFolderToTheLineEnd) {
  struct Case {
    const char* line;
    bool silent;
    bool usage;
    const char* directory;
    const char* logFile;
  };
  const Case cases[] = {
      {"", false, false, "", ""},
      {"/S", true, false, "", ""},
      {"/s", true, false, "", ""},
      {"/?", false, true, "", ""},
      {"/S /D=C:\\Some Folder\\Sub", true, false, "C:\\Some Folder\\Sub", ""},
      {"  /S\t/LOG=C:\\logs\\setup.log  /D=D:\\Two  Spaces\\  ", true, false, "D:\\Two  Spaces",
       "C:\\logs\\setup.log"},
      {"/LOG=\"C:\\my logs\\a.log\" /S", true, false, "", "C:\\my logs\\a.log"},
      {"/d=D:\\", false, false, "D:\\", ""},  // a drive root keeps its '\'
      {"/D=\\\\server\\share\\app", false, false, "\\\\server\\share\\app", ""},
      {"/D=C:\\/S", false, false, "C:\\/S", ""},  // /D= takes the rest, switches and all
      // Each word with a space quoted whole, as a script or Wine passes them.
      {"/S \"/LOG=C:\\my logs\\a.log\" \"/D=C:\\Some Folder\\Sub\"", true, false,
       "C:\\Some Folder\\Sub", "C:\\my logs\\a.log"},
      {"\"/S\"", true, false, "", ""},
      // A double-byte name whose trail byte is 0x5C ('\'): the folder keeps it.
      {"/S /D=D:\\\xB1\\", true, false, "D:\\\xB1\\", ""},
  };
  for (const Case& c : cases) {
    Switches switches;
    std::string problem;
    ASSERT_TRUE(readSwitches(c.line, &switches, &problem)) << c.line << ": " << problem;
    EXPECT_EQ(switches.silent, c.silent) << c.line;
    EXPECT_EQ(switches.usage, c.usage) << c.line;
    EXPECT_EQ(switches.directory, c.directory) << c.line;
    EXPECT_EQ(switches.logFile, c.logFile) << c.line;
  }
}

TEST(Switches, RefusesALineItCannotTakeNamingTheSwitch) {
  struct Case {
    const char* line;
    const char* problem;
  };
  const Case cases[] = {
      {"/S /X", "/X"},
      {"/silent", "/silent"},
      {"-S", "-S"},
      {"/S /S", "/S"},
      {"/LOG=", "/LOG="},
      {"/LOG=a.log /LOG=b.log", "/LOG=b.log"},
      {"/LOG=\"C:\\open quote", "/LOG=\"C:\\open"},
      {"/D=", "/D="},
      {"/D=relative\\folder", "/D=relative\\folder"},
      {"/D=\"C:\\quoted\"", "/D=\"C:\\quoted\""},
      {"/D=C:\\a|b", "/D=C:\\a|b"},
      {"/D=C:\\a:b", "/D=C:\\a:b"},
      {"/D=C:\\what?", "/D=C:\\what?"},
      {"\"/D=C:\\x\" /S", "\"/D=C:\\x\" /S"},  // a quoted folder that is not last
      {"\"/X\"", "\"/X\""},
      {"\"/S", "\"/S"},
  };
  for (const Case& c : cases) {
    Switches switches;
    std::string problem;
    EXPECT_FALSE(readSwitches(c.line, &switches, &problem)) << c.line;
    EXPECT_EQ(problem, c.problem) << c.line;
  }
}

TEST(Switches, ArgumentsStartAfterTheProgramsName) {
  EXPECT_EQ(argumentsOf(std::string_view("\"C:\\a b\\Setup.exe\" /S /D=C:\\x")), "/S /D=C:\\x");
  EXPECT_EQ(argumentsOf(std::string_view("Setup.exe   /S")), "/S");
  EXPECT_EQ(argumentsOf(std::string_view("\"C:\\a b\\Setup.exe\"")), "");
  EXPECT_EQ(argumentsOf(std::u16string_view(u"C:\\Setup.exe\t/?")), u"/?");
}

TEST(StartPlan, SilentRefusalsStayQuietAndOthersShowTheUsage) {
  StartPlan plan = planStart(std::string("/S /X"), true);
  EXPECT_EQ(plan.action, StartAction::kMessage);
  EXPECT_EQ(plan.exitCode, 2);
  EXPECT_TRUE(plan.quiet);

  plan = planStart(std::string("/X"), false);
  EXPECT_EQ(plan.exitCode, 2);
  EXPECT_FALSE(plan.quiet);
  EXPECT_NE(plan.message.find("/X"), std::string::npos);
  EXPECT_NE(plan.message.find(usageText()), std::string::npos);

  plan = planStart(std::nullopt, true);  // a line code page 936 cannot hold
  EXPECT_EQ(plan.exitCode, 2);
  EXPECT_TRUE(plan.quiet);

  plan = planStart(std::string("/?"), false);
  EXPECT_EQ(plan.action, StartAction::kMessage);
  EXPECT_EQ(plan.exitCode, 0);
  EXPECT_EQ(plan.message, usageText());

  EXPECT_EQ(planStart(std::string("/S /D=C:\\x"), true).action, StartAction::kSilent);
  plan = planStart(std::string("/D=C:\\x"), false);
  EXPECT_EQ(plan.action, StartAction::kWindow);
  EXPECT_EQ(plan.switches.directory, "C:\\x");
}

}  // namespace
}  // namespace app::unattended
