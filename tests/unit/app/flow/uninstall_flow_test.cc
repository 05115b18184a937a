// A product built with an uninstaller against the recording fake platform:
// the installed version's folder proposed, a chosen folder that holds
// other files given the product's own folder, the question before an older
// version goes over a newer one, the uninstaller's part of the install in
// its place among the steps, and the removal role's handlers. Without the
// option the other flow tests see none of these calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/flow/flow.h"
#include "app/flow/removal.h"
#include "app/flow/uninstall_setup.h"
#include "app/flow/version_order.h"
#include "app/setup_window.h"
#include "app/languages/chosen_language.h"
#include "fake_platform.h"
#include "flow_test_support.h"
#include "platform/kinds.h"

namespace app {
namespace {

using testing::chooseDirectory;
using testing::FakePlatform;
using testing::logged;
using testing::positionOf;
using testing::shown;
using Log = std::vector<std::string>;

constexpr std::int32_t kCaption = platform::label_property::kCaption;

// The options of a product "Brisolan" (the test segment's name) at `version`.
class WithUninstaller : public ::testing::Test {
 protected:
  void SetUp() override { useVersion("2.0"); }
  void TearDown() override { flow::useSetupOptions(segment::SetupOptions{}); }

  static void useVersion(const std::string& version) {
    segment::SetupOptions options;
    options.uninstall = true;
    options.id = "Works.Brisolan";
    options.version = version;
    options.publisher = "Works";
    options.aboutUrl = "https://works.example/";
    flow::useSetupOptions(options);
  }
};

TEST(VersionOrder, ComparesNumberByNumber) {
  struct Case {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {"1.0", "2.0", -1},       {"2.0", "1.9.9", 1},     {"1.10", "1.9", 1},
      {"2.3", "2.3.0.0", 0},    {"2.3.0.417", "2.3.0.417", 0}, {"01.2", "1.2", 0},
      {"", "0.0", 0},           {"1.0b", "1.0a", 1},     {"1.2.3.4", "1.2.3.5", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(flow::compareVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
    EXPECT_EQ(flow::compareVersions(c.b, c.a), -c.order) << c.b << " vs " << c.a;
  }
}

TEST_F(WithUninstaller, TheInstalledFolderIsProposedWhenItIsThere) {
  FakePlatform machine;
  machine.addDrive("D:");
  machine.script.installed = platform::InstalledProduct{"E:\\Apps\\Brisolan\\", "1.0"};
  flow::onCreated(machine);
  EXPECT_EQ(machine.caption(kPathLabel, kCaption), "D:\\Brisolan") << "its folder is gone";
  EXPECT_TRUE(logged(machine, "findInstalled Works.Brisolan machine"));

  FakePlatform again;
  again.addDrive("D:");
  again.addPath("E:\\Apps\\Brisolan");
  again.script.installed = platform::InstalledProduct{"E:\\Apps\\Brisolan\\", "1.0"};
  flow::onCreated(again);
  EXPECT_EQ(again.caption(kPathLabel, kCaption), "E:\\Apps\\Brisolan");
}

TEST_F(WithUninstaller, AChosenFolderHoldingOtherFilesGetsTheProductsName) {
  struct Case {
    const char* chosen;
    bool holdsFiles;
    std::optional<std::string> recordedId;
    const char* installDirectory;
  } cases[] = {
      {"E:\\Work", true, std::nullopt, "E:\\Work\\Brisolan"},
      {"E:\\", true, std::nullopt, "E:\\Brisolan"},
      {"E:\\Empty", false, std::nullopt, "E:\\Empty"},
      {"E:\\Old", true, std::string("Works.Brisolan"), "E:\\Old"},  // this product's install: an upgrade
      {"E:\\Other", true, std::string("Works.Other"), "E:\\Other\\Brisolan"},
      // The last character's trail byte is 0x5C: it is no separator of its own.
      {"E:\\\x95\\", true, std::nullopt, "E:\\\x95\\\\Brisolan"},
  };
  for (const Case& c : cases) {
    FakePlatform machine;
    machine.answerDialog(std::string(c.chosen));
    if (c.holdsFiles) machine.script.foldersWithEntries.insert(c.chosen);
    machine.script.recordedId = c.recordedId;
    flow::onBrowseClicked(machine);
    EXPECT_EQ(machine.caption(kPathLabel, kCaption), c.installDirectory) << c.chosen;
  }
}

TEST_F(WithUninstaller, AnOlderVersionOverANewerOneAsksBeforeWritingAnything) {
  for (const bool yes : {false, true}) {
    FakePlatform machine;
    chooseDirectory(machine, "D:\\Brisolan");
    machine.script.installed = platform::InstalledProduct{"D:\\Brisolan\\", "2.0.1"};
    machine.script.answersYes = yes;
    flow::onInstallClicked(machine);
    ASSERT_TRUE(logged(machine, "askYesNo")) << yes;
    const std::string question = machine.log()[positionOf(machine, "askYesNo")];
    EXPECT_NE(question.find("2.0.1"), std::string::npos) << question;
    EXPECT_NE(question.find(languages::words().olderVersionMiddleText), std::string::npos) << question;
    EXPECT_EQ(logged(machine, "beginInstall"), yes) << "nothing is written after No";
    EXPECT_EQ(logged(machine, "commitInstall"), yes);
    EXPECT_EQ(shown(machine, kInstallButton), !yes) << "No: the choose-location screen again";
  }
  for (const char* same : {"2.0", "1.5"}) {  // a repair, an upgrade: no question
    FakePlatform machine;
    chooseDirectory(machine, "D:\\Brisolan");
    machine.script.installed = platform::InstalledProduct{"D:\\Brisolan\\", same};
    flow::onInstallClicked(machine);
    EXPECT_FALSE(logged(machine, "askYesNo")) << same;
    EXPECT_TRUE(logged(machine, "commitInstall")) << same;
  }
}

TEST_F(WithUninstaller, TheUninstallersPartIsPlannedBeforeTheBeginAndWrittenBeforeTheCommit) {
  FakePlatform machine;
  chooseDirectory(machine, "D:\\Brisolan");
  flow::onInstallClicked(machine);
  EXPECT_LT(positionOf(machine, "planUninstall"), positionOf(machine, "beginInstall"));
  EXPECT_LT(positionOf(machine, "extractArchive"), positionOf(machine, "writeUninstall"));
  EXPECT_LT(positionOf(machine, "writeUninstall"), positionOf(machine, "commitInstall"));
  EXPECT_EQ(machine.log()[positionOf(machine, "planUninstall")],
            "planUninstall D:\\Brisolan\\ C:\\users\\u\\Desktop\\Brisolan.lnk");
  const platform::UninstallEntry& entry = machine.plannedEntry();
  EXPECT_EQ(entry.id, "Works.Brisolan");
  EXPECT_EQ(entry.displayName, "Brisolan");
  EXPECT_EQ(entry.displayVersion, "2.0");
  EXPECT_EQ(entry.publisher, "Works");
  EXPECT_EQ(entry.displayIcon, "D:\\Brisolan\\Bin\\Kelvoro.exe");
  EXPECT_EQ(entry.aboutUrl, "https://works.example/");
  EXPECT_FALSE(entry.perUser);
  EXPECT_GT(entry.estimatedSizeKiB, 0u);

  FakePlatform failing;
  chooseDirectory(failing, "D:\\Brisolan");
  failing.script.uninstallWrite = {false, "D:\\Brisolan\\Uninstall.exe", "Access is denied."};
  flow::onInstallClicked(failing);
  EXPECT_FALSE(logged(failing, "commitInstall"));
  EXPECT_LT(positionOf(failing, "writeUninstall"), positionOf(failing, "rollBackInstall"));
  const std::string message = failing.log()[positionOf(failing, "showMessage")];
  EXPECT_NE(message.find("D:\\Brisolan\\Uninstall.exe"), std::string::npos) << message;
  EXPECT_NE(message.find(languages::words().nothingChangedText), std::string::npos) << message;
}

TEST(RemovalRole, AsksThenRemovesCancelsOrNamesWhatStays) {
  flow::setRemovalFolder("D:\\Brisolan\\");
  FakePlatform asking;
  flow::onRemovalCreated(asking);
  EXPECT_EQ(asking.caption(kPathLabel, kCaption), "D:\\Brisolan");
  const std::string question = asking.caption(kHintLabel, kCaption);
  EXPECT_EQ(question, std::string(languages::words().removeQuestionText) + "Brisolan" + languages::words().removeQuestionEndText);

  FakePlatform removed;
  flow::onRemoveClicked(removed);
  EXPECT_EQ(removed.log(), (Log{"hide browseButton", "removeInstalled D:\\Brisolan\\", "endProgram 0"}));

  FakePlatform cancelled;
  flow::onRemovalCancelled(cancelled);
  EXPECT_EQ(cancelled.exitCode(), 1);

  FakePlatform running;
  running.script.removal = {platform::RemovalOutcome::Result::kNotAllRemoved, "", "Works.Brisolan",
                            {"D:\\Brisolan\\Bin\\Kelvoro.exe"}};
  flow::onRemoveClicked(running);
  EXPECT_EQ(running.exitCode(), 2);
  const std::string message = running.log()[positionOf(running, "showMessage")];
  EXPECT_NE(message.find(languages::words().notRemovedText), std::string::npos);
  EXPECT_NE(message.find("D:\\Brisolan\\Bin\\Kelvoro.exe"), std::string::npos);

  FakePlatform silent;
  silent.script.removal = {platform::RemovalOutcome::Result::kRecordDamaged, "D:\\Brisolan\\Uninstall.dat", "", {}};
  EXPECT_EQ(flow::removeProduct(silent, true), 2);
  EXPECT_FALSE(logged(silent, "showMessage")) << "/S shows nothing";
}

}  // namespace
}  // namespace app
