// The install handler, the progress animation and the finish handler
// against the recording fake platform: the order of their steps, the
// animation's widths, and what happens when a step fails or the window is
// closed while they wait.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/flow/flow.h"
#include "app/flow/install_size.h"
#include "app/flow/unpack_progress.h"
#include "app/flow/run_settings.h"
#include "app/setup_window.h"
#include "app/languages/chosen_language.h"
#include "fake_platform.h"
#include "flow_test_support.h"
#include "platform/kinds.h"
#include "segment/constants_segment.h"
#include "support/zip_forge.h"

namespace app {
namespace {

using testing::chooseDirectory;
using testing::FakePlatform;
using testing::shown;
using Log = std::vector<std::string>;

constexpr std::int32_t kCaption = platform::label_property::kCaption;

std::int32_t barWidth(FakePlatform& machine) {
  return machine.window().get(kProgressBar, platform::kWidth)->asInteger();
}

// The start shared by the install logs. The wait is what remains of 1000 ms after the program file
// check, so "delay 1000" fits a check that took no time. The timing test relies on these
// positions: the check at index 4, the wait at index 5.
const Log kInstallingScreen = {"show progressFrame", "hide pathLabel", "hide browseButton",
                               "hide installButton", "checkProgramFile", "delay 1000"};
// The way back after a failure. Setting the bar to 0 matters for a second try: the animation
// starts from the bar's current width, and the screen shown before the choice has to return in
// full.
const Log kChooseLocationAgain = {"hide progressFrame", "width progressBar 0", "show pathLabel",
                                  "show browseButton", "show installButton"};

// Builds the expected steps for a start below 500 that is a multiple of five. From 0 it gives 100
// pairs of wait and width, then the two screen changes, 202 lines in all. From 497 the loop would
// add no pair, and from 500 it would still add the screen changes, so the animation test writes
// those two cases out by hand.
Log animation(int fromWidth) {
  Log steps;
  for (int w = fromWidth + 5; w <= 500; w += 5) {
    steps.push_back("delay 100");
    steps.push_back("width progressBar " + std::to_string(w));
  }
  steps.push_back("hide progressFrame");
  steps.push_back("show finishButton");
  return steps;
}

// Takes the left log by value and appends to that copy, so the shared constants stay unchanged. A
// braced list cannot be an operand of +, which is why the callers write Log{...} around theirs.
Log operator+(Log a, const Log& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The checks for links before anything is written: the folders on the way
// to the install directory (not its drive's root), then its archive file.
Log linkChecks(const std::string& d) {
  // This directory lies two folders deep, so its parent is checked first. The general case at the
  // end covers one folder below a drive root; a deeper directory used in a test needs a branch of
  // its own.
  if (d == "C:\\Program Files (x86)\\Brisolan") {
    return {"isLink C:\\Program Files (x86)", "isLink " + d, "isLink " + d + "\\Setup.zip"};
  }
  // A root has no folder to check, which leaves the archive file. Joining "E:\" and "\Setup.zip"
  // gives the doubled backslash.
  if (d == "E:\\") return {"isLink E:\\\\Setup.zip"};
  return {"isLink " + d, "isLink " + d + "\\Setup.zip"};
}

// The order protects the user's files: links, existence and room are checked before beginInstall,
// and writing and unpacking lie between beginInstall and commitInstall. The animation starts after
// the commit, so the bar does not move while the install can still be rolled back.
TEST(InstallHandlerWithFakePlatform, WritesUnpacksThenAnimatesToTheFinishedScreen) {
  // A drive root gives doubled backslashes: the joins are plain concatenation.
  for (const std::string d : {"D:\\Brisolan", "E:\\", "C:\\Program Files (x86)\\Brisolan"}) {
    SCOPED_TRACE(d);
    FakePlatform machine;
    chooseDirectory(machine, d);
    flow::onInstallClicked(machine);
    // beginInstall receives the directory with a backslash added, then the archive's path. For
    // "E:\" that makes "E:\\" and "E:\\Setup.zip", both with two real backslashes.
    const Log expected = kInstallingScreen + linkChecks(d) +
                         Log{"pathExists " + d, "freeSpace " + d,
                             "beginInstall " + d + "\\ " + d + "\\Setup.zip",
                             "writeToFile " + d + "\\Setup.zip",
                             "extractArchive " + d + "\\Setup.zip -> " + d + "\\", "commitInstall"} +
                         animation(0);
    EXPECT_EQ(machine.log(), expected);
    // The log shows that the changes were requested; this and the visibility checks show the state
    // in which they left the window.
    EXPECT_EQ(barWidth(machine), 500);
    EXPECT_TRUE(shown(machine, kFinishButton));
    for (std::uint32_t hidden : {kProgressFrame, kPathLabel, kBrowseButton, kInstallButton}) {
      EXPECT_FALSE(shown(machine, hidden)) << std::hex << hidden;
    }
    EXPECT_FALSE(machine.exitCode());
  }
}

// progress = "unpack": the bar is each entry's share of the product's bytes,
// counted in progressBar's tag, and the finished screen follows the commit
// with no animation.
TEST(UnpackProgress, TheBarFollowsTheBytesUnpackedAndTheFinishedScreenFollows) {
  const std::uint64_t sums[] = {10, 30, 100};
  const std::pair<std::size_t, std::int32_t> widths[] = {{0, 0}, {1, 50}, {2, 150}, {3, 500}, {4, 500}};
  for (const auto& [done, width] : widths) EXPECT_EQ(flow::unpackedWidth(sums, done), width) << done;
  EXPECT_EQ(flow::unpackedWidth({}, 0), 500) << "an archive the reader cannot read";

  flow::RunSettings following;
  following.options.unpackProgress = true;
  flow::setRunSettings(following);
  FakePlatform machine;
  chooseDirectory(machine, "D:\\Brisolan");
  flow::onInstallClicked(machine);
  const Log& log = machine.log();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(Log(log.end() - 3, log.end()), (Log{"commitInstall", "hide progressFrame", "show finishButton"}));
  EXPECT_TRUE(shown(machine, kFinishButton));

  // The events the extraction fires: one after each entry, one at its end.
  FakePlatform unpacking;
  std::int32_t last = 0;
  int events = 0;
  while (barWidth(unpacking) < 500 && events < 100000) {
    flow::onExtractProgress(unpacking);
    EXPECT_GE(barWidth(unpacking), last);
    last = barWidth(unpacking);
    ++events;
  }
  EXPECT_GT(events, 10) << "the sample product has many entries: the bar moves in steps";
  EXPECT_EQ(unpacking.window().get(kProgressBar, platform::kTag)->asText(), std::to_string(events));
  flow::setRunSettings({});
}

// The width is tested before a step, not after it, so 497 still grows once and ends at 502, past
// the limit. The screens switch in the step that reaches 500 or more, with no further wait. A bar
// that starts at 500 takes no step, and so does not switch either.
TEST(ProgressAnimationWithFakePlatform, GrowsByFiveUntilFiveHundredAndSwitchesInThatStep) {
  struct Case {
    std::int32_t from;
    Log steps;
  } cases[] = {
      {0, animation(0)},  // 100 changes: 5, 10, ... 500
      {497, {"delay 100", "width progressBar 502", "hide progressFrame", "show finishButton"}},
      {500, {}},  // already full: no wait, no change of screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    FakePlatform machine;
    // Gives the bar a starting width without logging it, so the expected steps begin with the
    // animation's first wait.
    machine.window().set(kProgressBar, platform::kWidth, platform::Value::integer(c.from));
    flow::runProgressAnimation(machine);
    EXPECT_EQ(machine.log(), c.steps);
  }
}

TEST(InstallHandlerWithFakePlatform, AFailedStepIsReportedAndLeadsBackToChoosingTheLocation) {
  const std::string d = "D:\\Brisolan";
  const std::string archive = d + "\\Setup.zip";
  const std::string begin = "beginInstall " + d + "\\ " + archive;
  const std::string toArchive = "writeToFile " + archive;
  const std::string unpack = "extractArchive " + archive + " -> " + d + "\\";
  const std::string undone = languages::words().nothingChangedText;
  struct Case {
    const char* label;
    void (*arrange)(FakePlatform&);
    Log steps;  // after the installing screen, before the choose-location screen
    std::vector<std::string> messageHolds;
  };
  const Case cases[] = {
      {"the install directory is gone",
       [](FakePlatform& m) { m.window().set(kPathLabel, kCaption, platform::Value::ofText("D:\\Gone")); },
       {"pathExists D:\\Gone"},
       {languages::words().noDirectoryText, "D:\\Gone"}},
      {"the drive is short of room",
       [](FakePlatform& m) { m.script.freeBytes = 3u << 20; },
       {"pathExists " + d, "freeSpace " + d},
       {languages::words().noRoomText, d, " MB\xa3\xac\xbf\xc9\xd3\xc3 3 MB"}},  // " MB，可用 3 MB"
      {"a file to be replaced is in use: begin undid itself",
       [](FakePlatform& m) {
         m.script.begin = {platform::BeginFailure::kNotMovedAside, "D:\\Brisolan\\Bin\\a.dll", 32,
                           "In use.", {}};
       },
       {"pathExists " + d, "freeSpace " + d, begin},
       {languages::words().replaceFailedText, "D:\\Brisolan\\Bin\\a.dll", "In use.", undone}},
      {"an ended install's leftovers cannot be put back",
       [](FakePlatform& m) {
         m.script.begin = {platform::BeginFailure::kLeftoverNotCleared, "D:\\Brisolan\\a.txt", 5,
                           "Access denied.", {}};
       },
       {"pathExists " + d, "freeSpace " + d, begin},
       {languages::words().leftoverText, "D:\\Brisolan\\a.txt", "Access denied.", undone}},
      {"the archive file cannot be created",
       [](FakePlatform& m) { m.script.write = {false, false, "Access denied."}; },
       {"pathExists " + d, "freeSpace " + d, begin, toArchive, "rollBackInstall"},
       {languages::words().writeFailedText, archive, "Access denied.", undone}},
      {"the write stops part way",
       [](FakePlatform& m) { m.script.write = {false, true, "The disk is full."}; },
       {"pathExists " + d, "freeSpace " + d, begin, toArchive, "rollBackInstall"},
       {languages::words().writeFailedText, archive, "The disk is full.", undone}},
      {"the unpacking fails",
       [](FakePlatform& m) { m.script.extract = {0, "CRC (ARC_STREAM_FAILED)", ""}; },
       {"pathExists " + d, "freeSpace " + d, begin, toArchive, unpack, "rollBackInstall"},
       {languages::words().unpackFailedText, archive, "CRC (ARC_STREAM_FAILED)", undone}},
      {"the unpacking refuses its inputs",
       [](FakePlatform& m) { m.script.extract = {-1, "", ""}; },
       {"pathExists " + d, "freeSpace " + d, begin, toArchive, unpack, "rollBackInstall"},
       {languages::words().unpackFailedText, archive, undone}},
      {"the unpacking meets a link inside the install directory: the message names it",
       [](FakePlatform& m) { m.script.extract = {0, "", "D:\\Brisolan\\Data"}; },
       {"pathExists " + d, "freeSpace " + d, begin, toArchive, unpack, "rollBackInstall"},
       {languages::words().linkText, "D:\\Brisolan\\Data", languages::words().linkHintText, undone}},
      {"the rollback cannot put everything back: the message names what and how much more",
       [](FakePlatform& m) {
         m.script.extract = {0, "Disk full.", ""};
         for (int i = 1; i <= 7; ++i) m.script.notRestored.push_back("D:\\Brisolan\\f" + std::to_string(i));
       },
       {"pathExists " + d, "freeSpace " + d, begin, toArchive, unpack, "rollBackInstall"},
       {languages::words().notRestoredText + std::string("\nD:\\Brisolan\\f1\n"), "D:\\Brisolan\\f5\n",
        std::string(languages::words().moreNotRestoredText) + "2" + languages::words().moreEndText}},
      {"the commit cannot be made: the install is rolled back",
       [](FakePlatform& m) { m.script.commits = false; },
       {"pathExists " + d, "freeSpace " + d, begin, toArchive, unpack, "commitInstall",
        "rollBackInstall"},
       {languages::words().commitFailedText, d + "\\Setup.undo", undone}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FakePlatform machine;
    chooseDirectory(machine, d);
    c.arrange(machine);
    flow::onInstallClicked(machine);
    Log log = machine.log();
    ASSERT_FALSE(log.empty());
    const std::string message = log.back();
    log.pop_back();
    const std::string chosen = machine.window().get(kPathLabel, kCaption)->asText();
    EXPECT_EQ(log, kInstallingScreen + linkChecks(chosen) + c.steps + kChooseLocationAgain);
    EXPECT_EQ(message.rfind(std::string("showMessage ") + languages::messageTitle() + ": ", 0), 0u) << message;
    for (const std::string& part : c.messageHolds) EXPECT_NE(message.find(part), std::string::npos) << part;
    EXPECT_EQ(message.find("f6"), std::string::npos) << "more than five paths named";
    EXPECT_FALSE(shown(machine, kFinishButton));
    EXPECT_FALSE(machine.exitCode());
  }
}

TEST(InstallHandlerWithFakePlatform, ALinkOnTheWayIsRefusedBeforeAnythingIsWritten) {
  const std::string alum = "\xB5\x5C";  // "礬": its trail byte is the byte of '\'
  struct Case {
    const char* label;
    std::string directory;
    std::string link;
    Log checks;  // after the installing screen, before the choose-location screen
  };
  const Case cases[] = {
      {"the install directory is a link", "D:\\Brisolan", "D:\\Brisolan", {"isLink D:\\Brisolan"}},
      {"a link one level up", "D:\\Data\\Brisolan", "D:\\Data", {"isLink D:\\Data"}},
      {"a link in a folder whose name ends in the byte 0x5C", "D:\\" + alum + "\\B",
       "D:\\" + alum + "\\B", {"isLink D:\\" + alum, "isLink D:\\" + alum + "\\B"}},
      {"the archive file is a link", "D:\\Brisolan", "D:\\Brisolan\\Setup.zip",
       {"isLink D:\\Brisolan", "isLink D:\\Brisolan\\Setup.zip"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FakePlatform machine;
    chooseDirectory(machine, c.directory);
    machine.addLink(c.link);
    flow::onInstallClicked(machine);
    const std::string message = std::string("showMessage ") + languages::messageTitle() + ": " +
                                languages::words().linkText + "\n" + c.link + "\n" + languages::words().linkHintText +
                                "\n\n" + languages::words().chooseAnotherText;
    EXPECT_EQ(machine.log(), kInstallingScreen + c.checks + kChooseLocationAgain + Log{message});
    EXPECT_FALSE(machine.exitCode());
  }
}

TEST(InstallHandlerWithFakePlatform, ADamagedSetupFileIsReportedAndNothingIsTouched) {
  FakePlatform machine;
  chooseDirectory(machine, "D:\\Brisolan");
  machine.script.programFile = platform::ProgramFileCheck::kDamaged;
  flow::onInstallClicked(machine);
  const Log message = {std::string("showMessage ") + languages::messageTitle() + ": " + languages::words().damagedSetupText};
  EXPECT_EQ(machine.log(), kInstallingScreen + kChooseLocationAgain + message);
  EXPECT_FALSE(machine.exitCode());
}

// The check's duration is taken off the 1000 ms: 300 ms leaves a wait of 700. A check of 1500 ms
// gives 0 rather than a negative or wrapped value, and the delay call is still made.
TEST(InstallHandlerWithFakePlatform, CheckingTheProgramFileTakesItsTimeFromTheSecond) {
  struct Case {
    platform::ProgramFileCheck check;
    std::uint32_t takes;
    const char* wait;
  } cases[] = {
      {platform::ProgramFileCheck::kMatches, 300, "delay 700"},
      {platform::ProgramFileCheck::kNotRecorded, 0, "delay 1000"},  // nothing compared: goes on
      {platform::ProgramFileCheck::kMatches, 1500, "delay 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wait);
    FakePlatform machine;
    chooseDirectory(machine, "D:\\Brisolan");
    machine.script.programFile = c.check;
    machine.script.checkMilliseconds = c.takes;
    flow::onInstallClicked(machine);
    const Log& log = machine.log();
    // Stops the case before the fixed positions below are read from a log that is too short.
    ASSERT_GT(log.size(), 6u);
    EXPECT_EQ(log[4], "checkProgramFile");
    EXPECT_EQ(log[5], c.wait);
    EXPECT_NE(std::find(log.begin(), log.end(), "writeToFile D:\\Brisolan\\Setup.zip"), log.end())
        << "the install goes on";
  }
}

TEST(InstallHandlerWithFakePlatform, ShortRoomSaysHowMuchIsMissing) {
  FakePlatform machine;
  chooseDirectory(machine, "D:\\Brisolan");
  const std::uint64_t needed = flow::bytesNeededToInstall(segment::setupConstants().archive);
  machine.script.freeBytes = needed - (5u << 20) - 1;  // 5 MiB and a byte short: 6 MB missing
  flow::onInstallClicked(machine);
  const std::string missing = std::string(languages::words().roomMissingText) + "6" + languages::words().roomEndText;
  EXPECT_NE(machine.log().back().find(missing), std::string::npos) << machine.log().back();
}

TEST(InstallHandlerWithFakePlatform, ExactlyEnoughRoomOrAnUnknownFreeSpaceLetsTheInstallGoOn) {
  const std::string d = "D:\\Brisolan";
  const std::uint64_t needed = flow::bytesNeededToInstall(segment::setupConstants().archive);
  const struct {
    const char* label;
    std::optional<std::uint64_t> free;
    bool refused;
  } cases[] = {
      {"a byte short", needed - 1, true},
      {"exactly enough", needed, false},
      {"a byte more", needed + 1, false},
      {"the drive cannot tell: left to the write", std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    FakePlatform machine;
    chooseDirectory(machine, d);
    machine.script.freeBytes = c.free;
    flow::onInstallClicked(machine);
    const Log& log = machine.log();
    const bool written =
        std::find(log.begin(), log.end(), "writeToFile " + d + "\\Setup.zip") != log.end();
    EXPECT_EQ(written, !c.refused);
    EXPECT_EQ(shown(machine, kFinishButton), !c.refused);
    EXPECT_EQ(log.back().find(languages::words().noRoomText) != std::string::npos, c.refused) << log.back();
  }
}

TEST(InstallHandlerWithFakePlatform, ClosingTheWindowDuringAWaitEndsTheProgramThere) {
  const std::string d = "D:\\Brisolan";
  {
    SCOPED_TRACE("during the first second: nothing is written");
    FakePlatform machine;
    chooseDirectory(machine, d);
    // Waits are counted from 0, so this is the wait after the program file check.
    machine.script.closedAtDelay = 0;
    flow::onInstallClicked(machine);  // the fake fails any call made after endProgram
    EXPECT_EQ(machine.log(), kInstallingScreen + Log{"endProgram 0"});
  }
  {
    SCOPED_TRACE("during the animation: the archive file stays");
    FakePlatform machine;
    chooseDirectory(machine, d);
    // Wait 0 belongs to the first second, which makes wait 40 the animation's 40th.
    machine.script.closedAtDelay = 40;  // the animation's 40th wait
    flow::onInstallClicked(machine);
    Log expected = kInstallingScreen + linkChecks(d) + Log{"pathExists " + d, "freeSpace " + d,
                                           "beginInstall " + d + "\\ " + d + "\\Setup.zip",
                                           "writeToFile " + d + "\\Setup.zip",
                                           "extractArchive " + d + "\\Setup.zip -> " + d + "\\",
                                           "commitInstall"};
    Log steps = animation(0);
    // 39 complete pairs of wait and width, then the 40th wait without its width change: 79 lines,
    // with the bar left at 39 * 5 = 195. No rollback follows, because the install was committed
    // before the animation began.
    expected.insert(expected.end(), steps.begin(), steps.begin() + 2 * 39 + 1);
    expected.push_back("endProgram 0");
    EXPECT_EQ(machine.log(), expected);
    EXPECT_EQ(machine.exitCode(), 0);
  }
}

TEST(InstallHandlerWithFakePlatform, ClosingTheWindowDuringACommandStopsTheInstallThere) {
  const std::string d = "D:\\Brisolan";
  const Log checks = linkChecks(d) + Log{"pathExists " + d, "freeSpace " + d,
                                         "beginInstall " + d + "\\ " + d + "\\Setup.zip"};
  const std::string write = "writeToFile " + d + "\\Setup.zip";
  const std::string extract = "extractArchive " + d + "\\Setup.zip -> " + d + "\\";
  struct Case {
    const char* command;
    Log expected;
  };
  // After the check nothing was written; after the write or the unpacking
  // the install is rolled back before the end.
  const Case cases[] = {
      {"checkProgramFile",
       {"show progressFrame", "hide pathLabel", "hide browseButton", "hide installButton",
        "checkProgramFile", "endProgram 0"}},
      // Closed while the install began: undone before anything is written.
      {"beginInstall", kInstallingScreen + checks + Log{"rollBackInstall", "endProgram 0"}},
      {"writeToFile", kInstallingScreen + checks + Log{write, "rollBackInstall", "endProgram 0"}},
      {"extractArchive",
       kInstallingScreen + checks + Log{write, extract, "rollBackInstall", "endProgram 0"}},
      // Closed while the commit ran: installed, and ended before the animation.
      {"commitInstall",
       kInstallingScreen + checks + Log{write, extract, "commitInstall", "endProgram 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    FakePlatform machine;
    chooseDirectory(machine, d);
    machine.script.closedDuring = c.command;
    flow::onInstallClicked(machine);  // the fake fails any call made after endProgram
    EXPECT_EQ(machine.log(), c.expected);
    EXPECT_EQ(machine.exitCode(), 0);
  }
}

// A close while a failed step is rolled back wins: no message after it.
TEST(InstallHandlerWithFakePlatform, ClosingTheWindowDuringTheRollBackEndsWithoutAMessage) {
  const std::string d = "D:\\Brisolan";
  FakePlatform machine;
  chooseDirectory(machine, d);
  machine.script.write = {false, true, "disk full"};
  machine.script.closedDuring = "rollBackInstall";
  flow::onInstallClicked(machine);
  EXPECT_EQ(Log(machine.log().end() - 3, machine.log().end()),
            (Log{"writeToFile " + d + "\\Setup.zip", "rollBackInstall", "endProgram 0"}));
  EXPECT_EQ(machine.exitCode(), 0);
}

TEST(InstallHandlerWithFakePlatform, ForAnUnattendedSetupACloseBeforeTheInstallEndsIsExitOne) {
  struct Case {
    const char* label;
    void (*arrange)(FakePlatform&);  // null: the close button before any install
    std::int32_t exitCode;
  };
  const Case cases[] = {
      {"the close button on the choose-location screen", nullptr, 1},
      {"during the first second", [](FakePlatform& m) { m.script.closedAtDelay = 0; }, 1},
      {"during the unpacking", [](FakePlatform& m) { m.script.closedDuring = "extractArchive"; }, 1},
      {"during the commit: installed", [](FakePlatform& m) { m.script.closedDuring = "commitInstall"; }, 0},
      {"during the animation: installed", [](FakePlatform& m) { m.script.closedAtDelay = 40; }, 0},
  };
  flow::RunSettings unattended;
  unattended.options.unattended = true;
  const testing::ScopedRunSettings settings(unattended);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FakePlatform machine;
    machine.addDrive("D:");
    flow::onCreated(machine);
    if (c.arrange == nullptr) {
      flow::onCloseClicked(machine);
    } else {
      c.arrange(machine);
      flow::onInstallClicked(machine);
    }
    EXPECT_EQ(machine.exitCode(), c.exitCode);
  }
}

TEST(FinishHandlerWithFakePlatform, ShortcutProgramArchiveAndEndInThatOrder) {
  const std::string d = "C:\\Program Files (x86)\\Brisolan";
  const std::string program = d + "\\Bin\\Kelvoro.exe";
  const std::string lnk = "C:\\users\\u\\Desktop\\Brisolan.lnk";
  const std::string shortcut = "createShortcut " + lnk + " -> " + program + " | Brisolan |  | " + d + "\\";
  const std::string deletion[] = {"isLink " + d + "\\Setup.zip", "deleteFile " + d + "\\Setup.zip"};
  // The shortcut, the start and the deletion run while the window answers;
  // a message after them, then the end.
  struct Case {
    const char* label;
    void (*arrange)(FakePlatform&);
    Log steps;    // before deleting the archive
    Log message;  // after it, before the end
  };
  const Case cases[] = {
      {"not elevated: CreateProcessA with the quoted path",
       [](FakePlatform&) {},
       {"getSpecialFolder 3", shortcut, "runProgram \"" + program + "\""}, {}},
      {"elevated: the desktop shell starts it with the user's rights",
       [](FakePlatform& m) { m.script.elevated = true; },
       {"getSpecialFolder 3", shortcut, "runProgramAsUser " + program}, {}},
      {"no desktop directory: no shortcut anywhere",
       [](FakePlatform& m) { m.script.desktop = std::nullopt; },
       {"getSpecialFolder 3", "runProgram \"" + program + "\""}, {}},
      {"an empty desktop directory counts as none",
       [](FakePlatform& m) { m.script.desktop = std::string(); },
       {"getSpecialFolder 3", "runProgram \"" + program + "\""}, {}},
      {"the program cannot start: the message says where it and its shortcut are",
       [](FakePlatform& m) { m.script.programStarts = false; },
       {"getSpecialFolder 3", shortcut, "runProgram \"" + program + "\""},
       {std::string("showMessage ") + languages::messageTitle() + ": " + languages::words().notStartedText + "\n" +
        program + "\n\n" + languages::words().shortcutIsText + "\n" + lnk}},
      {"neither shortcut nor program: the message says there is no shortcut",
       [](FakePlatform& m) { m.script.programStarts = false; m.script.shortcutSaved = false; m.script.elevated = true; },
       {"getSpecialFolder 3", shortcut, "runProgramAsUser " + program},
       {std::string("showMessage ") + languages::messageTitle() + ": " + languages::words().notStartedText + "\n" +
        program + "\n\n" + languages::words().noShortcutText}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FakePlatform machine;
    chooseDirectory(machine, d);
    c.arrange(machine);
    flow::onFinishClicked(machine);
    EXPECT_EQ(machine.log(), Log{"whileAnswering"} + c.steps +
                                 Log(std::begin(deletion), std::end(deletion)) + c.message +
                                 Log{"endProgram 0"});
    EXPECT_EQ(machine.exitCode(), 0);
  }
}

// The link check made during the install does not cover this moment, so the finish handler asks
// again. On a link it skips deleteFile and still ends the program normally.
TEST(FinishHandlerWithFakePlatform, AnArchiveFileThatIsALinkNowIsNotDeleted) {
  const std::string d = "D:\\Brisolan";
  FakePlatform machine;
  chooseDirectory(machine, d);
  machine.addLink(d + "\\Setup.zip");
  flow::onFinishClicked(machine);
  const Log tail = {"isLink " + d + "\\Setup.zip", "endProgram 0"};
  // Needed before end() - 2 below, which would be invalid on a shorter log.
  ASSERT_GE(machine.log().size(), tail.size());
  // Just the last two lines are compared: the shortcut and program steps before them belong to the
  // test above.
  EXPECT_EQ(Log(machine.log().end() - 2, machine.log().end()), tail);
  EXPECT_EQ(machine.exitCode(), 0);
}

TEST(BytesNeededToInstall, TheArchiveEachEntryAndTheUndoFolderInWholeClusters) {
  zipforge::Archive zip;
  zip.add("a/", "").externalAttributes = 0x10;
  zip.add("a/b.bin", std::string(5000, 'x'), zipforge::kDeflated);
  zip.add("a/c.txt", "", zipforge::kStored);
  std::string bytes = zip.build();
  std::string stored = std::string("\1\0\0\0", 4) + zipforge::le32(static_cast<std::uint32_t>(bytes.size())) + bytes;
  segment::ByteBlockView block;
  ASSERT_TRUE(segment::readByteBlock(reinterpret_cast<const std::uint8_t*>(stored.data()), &block));
  // The archive (under 4 KiB), the directory, 5000 bytes, an empty file,
  // the undo folder and its list.
  EXPECT_EQ(flow::bytesNeededToInstall(block), 4096u + 4096u + 8192u + 0u + 4096u + 4096u);
  // Cut off the end record: only the archive file is counted.
  block.count -= 22;
  EXPECT_EQ(flow::bytesNeededToInstall(block), 4096u);
  // A product of one folder: the journal still names Setup.zip.
  zipforge::Archive folderOnly;
  folderOnly.add("a/", "").externalAttributes = 0x10;
  bytes = folderOnly.build();
  stored = std::string("\1\0\0\0", 4) + zipforge::le32(static_cast<std::uint32_t>(bytes.size())) + bytes;
  ASSERT_TRUE(segment::readByteBlock(reinterpret_cast<const std::uint8_t*>(stored.data()), &block));
  EXPECT_EQ(flow::bytesNeededToInstall(block), 4096u + 4096u + 4096u + 4096u);
}

}  // namespace
}  // namespace app
