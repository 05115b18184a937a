// The setup flow's handlers against the recording fake platform: which
// commands they call, in which order, and what pathLabel holds afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/flow/flow.h"
#include "app/setup_window.h"
#include "app/languages/chosen_language.h"
#include "fake_platform.h"
#include "platform/kinds.h"

namespace app {
namespace {

using testing::FakePlatform;
using Log = std::vector<std::string>;

// The label's text is read back by this id, while the expected logs spell the change to it as "set
// 8 <text>". Both have to agree when the id's value changes.
constexpr std::int32_t kCaption = platform::label_property::kCaption;
const std::string kPreferred = "D:\\Brisolan";
const std::string kParent = "C:\\Program Files (x86)";
const std::string kFallback = "C:\\Program Files (x86)\\Brisolan";

// `machine` builds the drives and paths before the handler runs. `calls` must match the whole log,
// but `existingAfter` is checked for presence alone, so an empty list asserts nothing about what
// was created.
struct CreationCase {
  const char* label;
  std::function<void(FakePlatform&)> machine;
  std::string proposed;
  Log calls;
  std::vector<std::string> existingAfter;
};

TEST(CreationHandlerWithFakePlatform, ProposesTheFirstDirectoryThatIsThere) {
  const CreationCase cases[] = {
      {"writable D:",
       [](FakePlatform& m) { m.addDrive("D:"); m.addDrive("C:"); },
       kPreferred,
       {"createDirectory " + kPreferred, "pathExists " + kPreferred, "set 8 " + kPreferred},
       {kPreferred}},
      {"a file named D:\\Brisolan",
       [](FakePlatform& m) { m.addDrive("D:"); m.addDrive("C:"); m.addPath(kPreferred); },
       kPreferred,
       {"createDirectory " + kPreferred, "pathExists " + kPreferred, "set 8 " + kPreferred},
       {}},
      {"no D:, Program Files (x86) present",
       [](FakePlatform& m) { m.addDrive("C:"); m.addPath(kParent); },
       kFallback,
       {"createDirectory " + kPreferred, "pathExists " + kPreferred, "pathExists " + kParent,
        "createDirectory " + kFallback, "set 8 " + kFallback},
       {kFallback}},
      {"no D:, no Program Files (x86)",
       [](FakePlatform& m) { m.addDrive("C:"); },
       kFallback,
       {"createDirectory " + kPreferred, "pathExists " + kPreferred, "pathExists " + kParent,
        "createDirectory " + kParent, "createDirectory " + kFallback, "set 8 " + kFallback},
       {kParent, kFallback}},
      {"read-only D:",
       [](FakePlatform& m) { m.addDrive("D:", false); m.addDrive("C:"); m.addPath(kParent); },
       kFallback,
       {"createDirectory " + kPreferred, "pathExists " + kPreferred, "pathExists " + kParent,
        "createDirectory " + kFallback, "set 8 " + kFallback},
       {kFallback}},
      {"nothing can be created: the fallback is proposed all the same",
       [](FakePlatform& m) { m.addDrive("C:", false); },
       kFallback,
       {"createDirectory " + kPreferred, "pathExists " + kPreferred, "pathExists " + kParent,
        "createDirectory " + kParent, "createDirectory " + kFallback, "set 8 " + kFallback},
       {}},
  };
  for (const CreationCase& c : cases) {
    SCOPED_TRACE(c.label);
    FakePlatform machine;
    c.machine(machine);
    flow::onCreated(machine);
    EXPECT_EQ(machine.caption(kPathLabel, kCaption), c.proposed);
    // What an ended install left there is put back before the window shows.
    Log calls = c.calls;
    calls.push_back("putBackLeftovers " + c.proposed);
    EXPECT_EQ(machine.log(), calls);
    for (const std::string& path : c.existingAfter) EXPECT_TRUE(machine.exists(path)) << path;
  }
}

// The folder dialog's title as code page 936 bytes: "请选择安装位置".
constexpr char kDialogTitle[] = "\xc7\xeb\xd1\xa1\xd4\xf1\xb0\xb2\xd7\xb0\xce\xbb\xd6\xc3";

TEST(BrowseHandlerWithFakePlatform, AChosenFolderBecomesTheInstallDirectory) {
  // The list holds plain literals. Converting each to std::string here is what lets "set 8 " +
  // chosen compile below.
  for (const std::string chosen : {"E:\\Apps\\Kelvoro", "E:\\"}) {
    FakePlatform machine;
    // Setting the label through window() leaves no line in the log, so the expected log holds the
    // handler's own calls alone.
    machine.window().set(kPathLabel, kCaption, platform::Value::ofText(kPreferred));
    machine.answerDialog(chosen);
    flow::onBrowseClicked(machine);
    EXPECT_EQ(machine.caption(kPathLabel, kCaption), chosen);  // a root keeps its backslash
    EXPECT_EQ(machine.log(), (Log{std::string("browseForFolder ") + kDialogTitle, "set 8 " + chosen}));
  }
}

// After either answer the label must not be written at all: a "set 8" line with the old path would
// leave the caption right but fail the log comparison.
TEST(BrowseHandlerWithFakePlatform, CancelKeepsTheInstallDirectoryAndClosesTheDialog) {
  // Cancel, and an item without a file-system path, answer none; an empty
  // path is treated the same.
  for (std::optional<std::string> answer : {std::optional<std::string>(), std::optional<std::string>("")}) {
    FakePlatform machine;
    machine.window().set(kPathLabel, kCaption, platform::Value::ofText(kFallback));
    machine.answerDialog(answer);
    flow::onBrowseClicked(machine);
    EXPECT_EQ(machine.caption(kPathLabel, kCaption), kFallback);
    EXPECT_EQ(machine.log(), (Log{std::string("browseForFolder ") + kDialogTitle}));
  }
}

TEST(BrowseHandlerWithFakePlatform, AFolderNameTheProgramCannotUseIsRefusedAndTheDialogOpensAgain) {
  // Once refused and then cancelled: the install directory stays; refused,
  // then a usable folder: that one is taken.
  const std::string title = std::string("browseForFolder ") + kDialogTitle;
  const std::string message = std::string("showMessage ") + languages::messageTitle() + ": " +
                              languages::words().unusableFolderText;
  struct Case {
    std::optional<std::string> second;
    std::string directory;
    Log calls;
  };
  const Case cases[] = {
      {std::nullopt, kFallback, {title, message, title}},
      {std::string("E:\\Apps"), "E:\\Apps", {title, message, title, "set 8 E:\\Apps"}},
  };
  for (const Case& c : cases) {
    FakePlatform machine;
    machine.window().set(kPathLabel, kCaption, platform::Value::ofText(kFallback));
    machine.answerDialogWithUnusableName();
    machine.answerDialog(c.second);
    flow::onBrowseClicked(machine);
    EXPECT_EQ(machine.caption(kPathLabel, kCaption), c.directory);
    EXPECT_EQ(machine.log(), c.calls);
  }
}

TEST(CloseHandlerWithFakePlatform, EndsWithCodeZeroAndTouchesNothing) {
  FakePlatform machine;
  machine.addDrive("D:");
  flow::onCreated(machine);
  // onCreated has already logged its own calls, so the count taken here separates them from what
  // the close handler adds: exactly one line.
  std::size_t before = machine.log().size();
  flow::onCloseClicked(machine);
  EXPECT_EQ(machine.exitCode(), 0);
  ASSERT_EQ(machine.log().size(), before + 1);
  EXPECT_EQ(machine.log().back(), "endProgram 0");
  EXPECT_TRUE(machine.exists(kPreferred));  // the default directory stays
}

// On the finished screen the install is done: a close (the button, Esc, the
// system's close all run the close handler) deletes the archive file as the
// finish does, unless it is a link now; no shortcut, no program started.
TEST(CloseHandlerWithFakePlatform, OnTheFinishedScreenDeletesTheArchiveFileFirst) {
  for (const bool linked : {false, true}) {
    SCOPED_TRACE(linked ? "a link" : "the archive file");
    FakePlatform machine;
    machine.window().set(kPathLabel, kCaption, platform::Value::ofText(kPreferred));
    machine.window().set(kFinishButton, platform::kVisible, platform::Value::logical(true));
    const std::string archive = kPreferred + "\\Setup.zip";
    if (linked) machine.addLink(archive);
    flow::onCloseClicked(machine);
    Log expected = {"isLink " + archive};
    if (!linked) expected.push_back("deleteFile " + archive);
    expected.push_back("endProgram 0");
    EXPECT_EQ(machine.log(), expected);
  }
}

}  // namespace
}  // namespace app
