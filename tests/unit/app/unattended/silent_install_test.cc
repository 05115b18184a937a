// The install without a window against the recording fake platform: what it
// does in which order, that it never touches a control or shows anything,
// the exit code of each way it ends, and the log it writes.
#include "app/unattended/silent_install.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/flow/exit_codes.h"
#include "app/flow/run_settings.h"
#include "app/languages/chosen_language.h"
#include "flow/fake_platform.h"
#include "flow/flow_test_support.h"
#include "support/scratch_dir.h"

namespace app {
namespace {

using testing::FakePlatform;
using testing::logged;
using testing::positionOf;
using testing::ScopedRunSettings;
using Log = std::vector<std::string>;

// The folder chosen for a per-machine install when no folder is named. The fake has a D: drive
// wherever this path is expected, and the order in which the drives are added does not change the
// choice.
const std::string kPreferred = "D:\\Brisolan";

// An empty directory leaves the choice of folder to the install, and a null log means that no log
// file is written. The log is held by pointer, so it has to outlive the settings built here.
flow::RunSettings unattended(const std::string& directory = "",
                             segment::InstallScope scope = segment::InstallScope::kMachine,
                             flow::InstallLog* log = nullptr) {
  return {{true, scope}, directory, log};
}

// Compares the whole entry, arguments included. The tests use logged instead where they give just
// the start of an entry, such as "createDirectory D:".
bool has(const Log& log, const std::string& entry) {
  return std::find(log.begin(), log.end(), entry) != log.end();
}

TEST(SilentInstallWithFakePlatform, InstallsIntoTheDefaultFolderWithoutTouchingAWindow) {
  // runSilentInstall takes nothing but the platform, so the settings reach it through this scoped
  // object, which has to exist before the call and until it returns.
  ScopedRunSettings settings(unattended());
  FakePlatform machine;
  machine.addDrive("D:");
  machine.addDrive("C:");
  EXPECT_EQ(unattended::runSilentInstall(machine), flow::kExitInstalled);
  const Log& log = machine.log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "checkProgramFile") << "the own file is checked before anything is made";
  const std::string d = kPreferred;
  // The last four calls in order: the desktop is looked up, the shortcut is made there, and the
  // unpacked Setup.zip is removed after a check that it is not a link.
  const Log tail = {"getSpecialFolder 3",
                    "createShortcut C:\\users\\u\\Desktop\\Brisolan.lnk -> " + d +
                        "\\Bin\\Kelvoro.exe | Brisolan |  | " + d + "\\",
                    "isLink " + d + "\\Setup.zip", "deleteFile " + d + "\\Setup.zip"};
  // Without this stop, a log shorter than the tail would make the iterator below point before the
  // log's beginning, which is undefined behaviour.
  ASSERT_GE(log.size(), tail.size());
  EXPECT_EQ(Log(log.end() - static_cast<std::ptrdiff_t>(tail.size()), log.end()), tail);
  // The space after a name such as "set " ends the call's name, so a longer call name that merely
  // starts the same way is not taken for it.
  for (const char* never : {"show ", "hide ", "width ", "set ", "showMessage", "runProgram",
                            "delay", "endProgram", "browseForFolder"}) {
    EXPECT_FALSE(logged(log, never)) << never;
  }
  // The four entries at the end are fixed above and the commit is not among them, so it has to
  // come before the shortcut and the removal of Setup.zip.
  EXPECT_TRUE(has(log, "commitInstall"));
}

TEST(SilentInstallWithFakePlatform, EachWayItEndsHasItsExitCode) {
  struct Case {
    const char* label;
    // A plain function pointer, so the lambdas must capture nothing. It can also be compared,
    // which the loop uses to recognise the first case.
    void (*arrange)(FakePlatform&);
    std::int32_t exitCode;
    // True for the failed write as well: the log records the call, whether or not it succeeded.
    bool written;  // Setup.zip was written
  };
  // The damaged setup file must stay first, because the loop looks for cases[0]. The cases that
  // end before Setup.zip is written have nothing to undo; the later failures share kExitFailed and
  // are rolled back. A missing desktop comes after the commit and does not turn the install into a
  // failure.
  const Case cases[] = {
      {"a damaged setup file",
       [](FakePlatform& m) { m.script.programFile = platform::ProgramFileCheck::kDamaged; },
       flow::kExitDamaged, false},
      {"a product that names the undo folder",
       [](FakePlatform& m) { m.script.begin.failure = platform::BeginFailure::kProductNamesUndoFolder; },
       flow::kExitDamaged, false},
      {"too little room", [](FakePlatform& m) { m.script.freeBytes = 1024; }, flow::kExitNoRoom, false},
      {"a link as the folder", [](FakePlatform& m) { m.addLink(kPreferred); }, flow::kExitFailed, false},
      {"a failed write", [](FakePlatform& m) { m.script.write = {false, true, "disk error"}; },
       flow::kExitFailed, true},
      {"a failed unpacking", [](FakePlatform& m) { m.script.extract = {0, "bad entry", ""}; },
       flow::kExitFailed, true},
      {"a failed commit", [](FakePlatform& m) { m.script.commits = false; }, flow::kExitFailed, true},
      {"no desktop: installed all the same", [](FakePlatform& m) { m.script.desktop.reset(); },
       flow::kExitInstalled, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Settings and machine are made anew for each case, so a fault scripted for one does not reach
    // the next.
    ScopedRunSettings settings(unattended());
    FakePlatform machine;
    machine.addDrive("D:");
    // Applied on top of a machine that would otherwise install, so the exit code comes from this
    // one change.
    c.arrange(machine);
    EXPECT_EQ(unattended::runSilentInstall(machine), c.exitCode);
    const Log& log = machine.log();
    EXPECT_EQ(has(log, "writeToFile " + kPreferred + "\\Setup.zip"), c.written);
    // A rollback is expected exactly when the write was reached and the install still failed. The
    // failed commit gives true and true, so it rolls back; the missing desktop gives true and
    // false; too little room gives false at once.
    EXPECT_EQ(has(log, "rollBackInstall"), c.written && c.exitCode != flow::kExitInstalled);
    EXPECT_FALSE(logged(log, "showMessage"));
    // The pointer picks out the damaged file. The whole log is compared here, so one further call
    // of whatever kind would fail the test.
    if (c.arrange == cases[0].arrange) {
      EXPECT_EQ(log, Log{"checkProgramFile"}) << "a damaged file: not even a folder made";
    }
  }
}

TEST(SilentInstallWithFakePlatform, TheNamedFolderIsMadeFromItsRootUnlessALinkIsOnTheWay) {
  const std::string named = "C:\\Some Folder\\Sub";
  {
    ScopedRunSettings settings(unattended(named));
    FakePlatform machine;
    machine.addDrive("C:");
    EXPECT_EQ(unattended::runSilentInstall(machine), flow::kExitInstalled);
    // Neither level exists at the start, so the parent has to be made before the folder named in
    // the settings.
    EXPECT_TRUE(machine.exists("C:\\Some Folder"));
    EXPECT_TRUE(machine.exists(named));
    EXPECT_TRUE(has(machine.log(), "writeToFile " + named + "\\Setup.zip"));
    EXPECT_FALSE(logged(machine.log(), "createDirectory D:")) << "no default made";
  }
  {
    // A folder whose name ends with a character of trail byte 0x5C: no separator.
    const std::string parent = "C:\\\x95\\";
    // The bytes after "C:\" are 95 5C 5C and then "Sub". The first 5C is the second half of the
    // character and the next one is the separator. A split at each 5C byte would cut the character
    // in two and make a folder with another name.
    ScopedRunSettings settings(unattended(parent + "\\Sub"));
    FakePlatform machine;
    machine.addDrive("C:");
    EXPECT_EQ(unattended::runSilentInstall(machine), flow::kExitInstalled);
    // Asks for the parent with both bytes of its character, so a folder made under the lead byte
    // alone does not pass.
    EXPECT_TRUE(machine.exists(parent));
    EXPECT_TRUE(machine.exists(parent + "\\Sub"));
  }
  {
    ScopedRunSettings settings(unattended(named));
    FakePlatform machine;
    machine.addDrive("C:");
    // The link is the parent, not the named folder itself, so checking the last level alone would
    // miss it.
    machine.addLink("C:\\Some Folder");
    EXPECT_EQ(unattended::runSilentInstall(machine), flow::kExitFailed);
    // The way is checked before a folder is made on it; otherwise Sub would be created wherever
    // the link leads.
    EXPECT_FALSE(logged(machine.log(), "createDirectory"));
    EXPECT_FALSE(logged(machine.log(), "writeToFile"));
  }
}

TEST(SilentInstallWithFakePlatform, APerUserSetupInstallsBelowTheUsersOwnPrograms) {
  ScopedRunSettings settings(unattended("", segment::InstallScope::kUser));
  FakePlatform machine;
  machine.addDrive("C:");
  // D: is there so that the per-machine default would be possible. That it goes unused shows that
  // the scope decides, not the lack of a drive.
  machine.addDrive("D:");
  // The folder has to exist on the fake and also be the answer to the question for it, hence this
  // line and the next. Programs below it is missing and is left to the install to make.
  machine.addPath("C:\\users\\u\\AppData\\Local");
  machine.script.localAppData = "C:\\users\\u\\AppData\\Local";
  EXPECT_EQ(unattended::runSilentInstall(machine), flow::kExitInstalled);
  const std::string d = "C:\\users\\u\\AppData\\Local\\Programs\\Brisolan";
  EXPECT_TRUE(machine.exists(d));
  EXPECT_TRUE(has(machine.log(), "writeToFile " + d + "\\Setup.zip"));
  EXPECT_FALSE(logged(machine.log(), "createDirectory D:")) << "no machine folder tried";
}

// A product built with an uninstaller: the silent install writes the
// uninstaller, its record and the entry inside the transaction (HKCU for a
// per-user product), upgrades where the installed version is, and refuses
// an older version over a newer one without asking anybody.
TEST(SilentInstallWithFakePlatform, WithAnUninstallerItWritesItsPartsAndNeverAsks) {
  struct Case {
    const char* label;
    segment::InstallScope scope;
    // Compared with version 2.0, which is set below for each case: "1.0" is upgraded and "3.0" is
    // refused.
    const char* installedVersion;  // null: none installed
    std::int32_t exitCode;
  } cases[] = {
      {"a first install per machine", segment::InstallScope::kMachine, nullptr, flow::kExitInstalled},
      {"a first install per user", segment::InstallScope::kUser, nullptr, flow::kExitInstalled},
      {"an upgrade", segment::InstallScope::kMachine, "1.0", flow::kExitInstalled},
      {"an older over a newer", segment::InstallScope::kMachine, "3.0", flow::kExitFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    flow::RunSettings run = unattended("", c.scope);
    run.options.uninstall = true;
    run.options.id = "Works.Brisolan";
    run.options.version = "2.0";
    ScopedRunSettings settings(run);
    FakePlatform machine;
    machine.addDrive("C:");
    machine.addDrive("D:");
    machine.addDrive("E:");
    machine.addPath("C:\\users\\u\\AppData\\Local");
    machine.script.localAppData = "C:\\users\\u\\AppData\\Local";
    // On a drive that neither default uses, so an upgrade that ends up here can have taken the
    // folder only from the installed product.
    const std::string installedFolder = "E:\\Apps\\Brisolan";
    if (c.installedVersion != nullptr) {
      machine.addPath(installedFolder);
      machine.script.installed = platform::InstalledProduct{installedFolder + "\\", c.installedVersion};
    }
    EXPECT_EQ(unattended::runSilentInstall(machine), c.exitCode);
    const Log& log = machine.log();
    EXPECT_FALSE(logged(log, "askYesNo")) << "a silent install asks nobody";
    EXPECT_FALSE(logged(log, "showMessage"));
    if (c.exitCode != flow::kExitInstalled) {
      // The refusal comes before the transaction opens, so no rollback is needed. The checks on
      // order below do not apply to such a run.
      EXPECT_FALSE(logged(log, "beginInstall")) << "nothing written";
      continue;
    }
    // The comparisons that follow mean something only if the entry was logged; a position below
    // the log's size shows that it was.
    ASSERT_LT(positionOf(log, "writeUninstall"), log.size());
    // The uninstall entry is planned before the transaction begins. Its parts are written after
    // the unpacking and before the commit, so a failure up to that point can still be rolled back.
    EXPECT_LT(positionOf(log, "planUninstall"), positionOf(log, "beginInstall"));
    EXPECT_LT(positionOf(log, "extractArchive"), positionOf(log, "writeUninstall"));
    EXPECT_LT(positionOf(log, "writeUninstall"), positionOf(log, "commitInstall"));
    EXPECT_EQ(machine.plannedEntry().perUser, c.scope == segment::InstallScope::kUser);
    // An installed version's folder comes first, then the scope's own default. The upgrade case
    // therefore expects E:\Apps\Brisolan although D: is present.
    const std::string expected = c.installedVersion != nullptr ? installedFolder
                                 : c.scope == segment::InstallScope::kUser
                                     ? "C:\\users\\u\\AppData\\Local\\Programs\\Brisolan"
                                     : kPreferred;
    // The planned folder ends with one separator. The installed product's folder already has it,
    // so an upgrade must not add a second.
    EXPECT_EQ(machine.plannedEntry().folder, expected + "\\");
  }
}

// The log file "setup.log" of `scratch` as written.
std::string logText(const testing_support::ScratchDir& scratch) {
  // Binary mode keeps the "\r\n" that the log test looks for; text mode on Windows would turn it
  // into "\n". A file that cannot be opened gives an empty text, and the searches for expected
  // words then fail.
  std::ifstream in(scratch.nativeChild("setup.log"), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(SilentInstallWithFakePlatform, TheLogNamesTheFolderAndTheFailuresReasonInUtf8) {
  testing_support::ScratchDir scratch;
  ASSERT_TRUE(scratch.ok());
  const std::string file = scratch.child("setup.log");
  {
    // Declared before the settings that point to it, so it is destroyed after them. The block ends
    // before the file is read, so the log object is gone by then.
    flow::InstallLog log(file);
    ASSERT_TRUE(log.opened());
    ScopedRunSettings settings(unattended("C:\\Some Folder\\Sub", segment::InstallScope::kMachine, &log));
    FakePlatform machine;
    machine.addDrive("C:");
    machine.script.write = {false, true, "The disk is full."};
    EXPECT_EQ(unattended::runSilentInstall(machine), flow::kExitFailed);
  }
  const std::string written = logText(scratch);
  EXPECT_NE(written.find("install folder: C:\\Some Folder\\Sub\r\n"), std::string::npos) << written;
  EXPECT_NE(written.find("The disk is full."), std::string::npos) << written;
  // The words are kept in code page 936 and the log is UTF-8, so the expected text goes through
  // the same conversion. The fixed bytes at the end of the test check that conversion on its own.
  EXPECT_NE(written.find(flow::utf8FromCodePage936(languages::words().writeFailedText)), std::string::npos)
      << "the message's Chinese words as UTF-8: " << written;
  EXPECT_NE(written.find(flow::utf8FromCodePage936(languages::words().nothingChangedText)), std::string::npos);
  EXPECT_EQ(written.find(flow::utf8FromCodePage936(languages::words().chooseAnotherText)), std::string::npos)
      << "no window to choose another folder in";
  // Each two-byte character becomes three bytes: B0 B2 gives E5 AE 89, and D7 B0 gives E8 A3 85.
  EXPECT_EQ(flow::utf8FromCodePage936("\xB0\xB2\xD7\xB0"), "\xE5\xAE\x89\xE8\xA3\x85");  // "安装"
  // 0x81 needs a second byte that is not there. It is written out as the four characters \x81, so
  // the log stays valid UTF-8 and the byte can still be read from it.
  EXPECT_EQ(flow::utf8FromCodePage936("a\x81"), "a\\x81") << "a lead byte alone";
}

TEST(SilentInstallWithFakePlatform, ALinkOnTheNamedFoldersWayIsLoggedWithoutTheWindowsHint) {
  testing_support::ScratchDir scratch;
  ASSERT_TRUE(scratch.ok());
  {
    flow::InstallLog log(scratch.child("setup.log"));
    ASSERT_TRUE(log.opened());
    ScopedRunSettings settings(unattended("C:\\Some Folder\\Sub", segment::InstallScope::kMachine, &log));
    FakePlatform machine;
    machine.addDrive("C:");
    // The install stops at this link before writing a file, so the reason in the log comes from
    // the folder check and not from a failed write.
    machine.addLink("C:\\Some Folder");
    EXPECT_EQ(unattended::runSilentInstall(machine), flow::kExitFailed);
  }
  const std::string written = logText(scratch);
  EXPECT_NE(written.find(flow::utf8FromCodePage936(languages::words().linkText)), std::string::npos)
      << written;
  EXPECT_EQ(written.find(flow::utf8FromCodePage936(languages::words().chooseAnotherText)), std::string::npos)
      << "no window to choose another folder in";
}

}  // namespace
}  // namespace app
