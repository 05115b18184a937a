// The platform's install commands on real Win32 under Wine.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/owned.h"
#include "platform/win32/system_text.h"
#include "platform/win32/win32_platform.h"
#include "support/scratch_dir.h"
#include "support/zip_forge.h"

namespace platform::win32 {
namespace {

// A message-only window that counts what it is sent.
int received = 0;
// Counts WM_APP only, so other messages the window gets while it is created or waits do not
// disturb the expected totals.
LRESULT CALLBACK counting(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP) ++received;
  return DefWindowProcA(window, message, wParam, lParam);
}

// A window timer repeats until it is killed, so it is killed first and exactly one WM_APP follows
// from each SetTimer.
void CALLBACK postOnce(HWND window, UINT, UINT_PTR timer, DWORD) {
  KillTimer(window, timer);
  PostMessageA(window, WM_APP, 0, 0);
}

class InstallCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MSG message;
    // The queue belongs to the thread and outlives a test, so leftovers, a quit request among
    // them, are removed before the counter is reset.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    received = 0;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = counting;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "InstallCommandsTest";
    // From the second test on the class name is already registered and this call fails, but the
    // earlier class still serves. The result is therefore not checked; the assertion on the window
    // covers both cases.
    RegisterClassA(&windowClass);
    window_ = CreateWindowA("InstallCommandsTest", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            windowClass.hInstance, nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override { DestroyWindow(window_); }

  HWND window_ = nullptr;
  Win32Platform platform_{{}};
};

TEST_F(InstallCommandsTest, DelayWaitsWhileDispatchingAndReturnsAtOnceForNothing) {
  // Queued before the two empty delays, so a count of 0 after them shows they dispatched nothing,
  // and the 200 ms wait then raises it to 1.
  PostMessageA(window_, WM_APP, 0, 0);
  EXPECT_TRUE(platform_.delay(0));  // at once, dispatching nothing
  EXPECT_TRUE(platform_.delay(-5));
  EXPECT_EQ(received, 0);
  const DWORD start = GetTickCount();
  EXPECT_TRUE(platform_.delay(200));
  // Unsigned subtraction gives the right elapsed time even if the tick count wraps to 0 during the
  // wait.
  EXPECT_GE(GetTickCount() - start, 200u);
  EXPECT_EQ(received, 1);
  // A message posted from a timer in the middle of the wait is dispatched too.
  SetTimer(window_, 1, 50, postOnce);
  // The timer is due after about 50 ms, which leaves most of the 300 ms for its posted message to
  // be dispatched and the count to go from 1 to 2.
  EXPECT_TRUE(platform_.delay(300));
  EXPECT_EQ(received, 2);
}

TEST_F(InstallCommandsTest, DelayEndsEarlyOnAQuitRequestAndLeavesItQueued) {
  PostQuitMessage(7);
  const DWORD start = GetTickCount();
  EXPECT_FALSE(platform_.delay(5000));
  EXPECT_LT(GetTickCount() - start, 1000u);
  MSG message;
  // Taking the quit message out proves it was still queued, and its wParam shows that the exit
  // code 7 survived the interrupted wait.
  ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(message.wParam, 7u);
}

TEST_F(InstallCommandsTest, RunProgramStartsFromTheCommandLineAlone) {
  // The program ends with code 3 and the call still gives true, so the result does not depend on
  // the exit code.
  EXPECT_TRUE(platform_.runProgram("cmd.exe /c exit 3", true));
  EXPECT_TRUE(platform_.runProgram("\"C:\\windows\\system32\\cmd.exe\" /c exit", false));
  EXPECT_FALSE(platform_.runProgram("\"C:\\No Such Folder\\Kelvoro.exe\"", false));
  EXPECT_FALSE(platform_.runProgram("", false));
  // The shell path refuses a program that is not there rather than leave
  // the shell to show its own error.
  EXPECT_FALSE(platform_.runProgramAsUser("C:\\No Such Folder\\Kelvoro.exe"));
}

TEST_F(InstallCommandsTest, TheDesktopFolderAndFreeSpace) {
  std::optional<std::string> desktop = platform_.getSpecialFolder(kDesktopFolder);
  ASSERT_TRUE(desktop);
  EXPECT_TRUE(platform_.pathExists(desktop->c_str())) << *desktop;
  EXPECT_FALSE(platform_.getSpecialFolder(99));  // a kind the platform does not know
  std::optional<std::uint64_t> free = platform_.freeSpace(desktop->c_str());
  ASSERT_TRUE(free);
  EXPECT_GT(*free, 0u);
  // Relies on the environment having no drive Q:.
  EXPECT_FALSE(platform_.freeSpace("Q:\\No drive\\"));
}

TEST_F(InstallCommandsTest, AShortcutIsSavedWithTheGivenFieldsOnly) {
  // COM has to be initialised on this thread before CoCreateInstance below can make the shell
  // link.
  ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
  testing_support::ScratchDir dir;
  const std::string file = dir.child("Brisolan.lnk");
  const std::string target = dir.child("Bin\\Kelvoro.exe");
  const std::string folder = dir.child("");
  EXPECT_TRUE(platform_.createShortcut(file.c_str(), target.c_str(), "Brisolan", "", folder.c_str()));

  ComPtr<IShellLinkA> link;
  ComPtr<IPersistFile> persist;
  ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, /*pUnkOuter=*/nullptr,
                                         CLSCTX_INPROC_SERVER, IID_IShellLinkA, link.outVoid())));
  // IPersistFile is a second interface of the same link object, so loading the file through it
  // fills the fields that link reads back. Load takes a wide path, hence the conversion.
  ASSERT_TRUE(SUCCEEDED(link->QueryInterface(IID_IPersistFile, persist.outVoid())));
  ASSERT_TRUE(SUCCEEDED(persist->Load(wideText(file.c_str()).c_str(), STGM_READ)));
  char text[MAX_PATH] = {};
  // The raw form gives the target as it is stored in the shortcut, which is what was passed to
  // createShortcut.
  link->GetPath(text, sizeof text, /*pfd=*/nullptr, SLGP_RAWPATH);
  EXPECT_STREQ(text, target.c_str());
  link->GetDescription(text, sizeof text);
  EXPECT_STREQ(text, "Brisolan");
  link->GetWorkingDirectory(text, sizeof text);
  EXPECT_STREQ(text, folder.c_str());
  // The buffer still holds the working directory at this point, so an empty string afterwards must
  // come from this call.
  link->GetArguments(text, sizeof text);
  EXPECT_STREQ(text, "");
  // Starts at a nonzero value so that the 0 checked below has to come from the link.
  WORD hotkey = 1;
  link->GetHotkey(&hotkey);
  EXPECT_EQ(hotkey, 0);
  // A folder that is not there: nothing saved.
  EXPECT_FALSE(platform_.createShortcut(dir.child("Missing\\Brisolan.lnk").c_str(), target.c_str(),
                                        "Brisolan", "", folder.c_str()));
  OleUninitialize();
}

TEST_F(InstallCommandsTest, AnUnpackFailureNamesTheReadersCodeOnlyWhenTheReaderFailed) {
  testing_support::ScratchDir dir;
  zipforge::Archive damaged;
  zipforge::Entry& entry = damaged.add("a.txt", "hello", zipforge::kDeflated);
  // Both headers carry the same wrong checksum, so they agree with each other and only the
  // unpacked data, "hello", contradicts them.
  entry.local.crc = entry.central.crc = zipforge::crc32Of("hellp");
  zipforge::Archive blocked;  // a file where the folder must be made
  blocked.add("f", "f");
  blocked.addDirectory("f/sub/");
  const struct {
    const char* label;
    const zipforge::Archive& archive;
    std::string code;  // the reader's code the reason ends with; "" for none
  } cases[] = {
      {"a CRC-32 mismatch", damaged, " (ARC_STREAM_FAILED)"},
      {"a file in the way of a folder", blocked, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The label names both the archive and its output folder, which keeps the cases apart within
    // one scratch folder.
    const std::string archive = dir.child(std::string(c.label) + ".zip");
    ASSERT_TRUE(zipforge::writeFile(dir.nativeChild(std::string(c.label) + ".zip"),
                                    c.archive.build()));
    const std::string destination = dir.child(std::string(c.label) + " out");
    const ExtractOutcome outcome =
        platform_.extractArchive({0, 0}, archive.c_str(), destination.c_str());
    EXPECT_EQ(outcome.result, 0);
    // Every string ends with "", so for the blocked case the ends_with check below proves nothing;
    // this line is what shows that no reader code is named.
    EXPECT_EQ(outcome.reason.find("(ARC_") != std::string::npos, !c.code.empty()) << outcome.reason;
    EXPECT_TRUE(outcome.reason.ends_with(c.code)) << outcome.reason;
  }
}

}  // namespace
}  // namespace platform::win32
