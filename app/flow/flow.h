// The setup flow: the start procedure and the handlers that the window's
// events run. The flow keeps no state of its own: the install directory is
// the caption of pathLabel, the screen is the visibility of its controls.
// The choose-location handlers test no result of the platform; the install
// and finish handlers report what fails in one message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace app::flow {

// Runs once before the window is built; does nothing and returns 0.
int startProcedure();

// Created event of SetupWindow: sets the close's exit code (run_settings.h)
// and writes the install directory into pathLabel: the one the command line
// named (its missing folders created), else the default, made by
// makeDefaultDirectory. No creation is tested. Then what a setup ended in
// the middle of an install left in the proposed directory is put back
// (platform.putBackLeftovers), so that opening and closing the setup is
// enough to get an older install back; a failure there says nothing yet: it
// is reported when an install there begins.
void onCreated(platform::Platform& platform);

// The default install directory, created: for a per-user setup
// "%LOCALAPPDATA%\Programs\NAME" (empty when the system has no such
// folder); otherwise "D:\Brisolan" when something exists there after trying
// to create it, else "C:\Program Files (x86)\Brisolan", creating
// "C:\Program Files (x86)" first when it is missing. For a product with an
// uninstaller whose installed version's folder exists, that folder instead
// (the default is still made first).
std::string makeDefaultDirectory(platform::Platform& platform);

// Creates the missing folders of `directory`, from its root down; none is
// tested. Creates nothing and gives the link message when a folder on the
// way is a link.
std::optional<std::string> makeDirectoryTree(platform::Platform& platform,
                                             const std::string& directory);

// Click on browseButton: asks for a folder. A chosen folder (a drive root
// with its trailing '\') becomes the install directory; Cancel, or an item
// without a file-system path, leaves the install directory as it was.
void onBrowseClicked(platform::Platform& platform);

// Click on closeButton, and the window's close request (Esc, the system's
// close): ends the program with the close's exit code
// (platform.closeExitCode()). On the finished screen the archive file is
// deleted first, as the finish does (deleteArchiveFile); elsewhere nothing
// is cleaned up.
void onCloseClicked(platform::Platform& platform);

// Click on installButton: the installing screen, a wait of 1000 ms in all
// that includes checking the program's own file against the checksum its
// header records (a damaged file: one message, the choose-location screen
// back, nothing written), then, when the install directory exists, is
// reached through no link (junction or symbolic link) and holds no linked
// "Setup.zip", and its drive has room, the install transaction begun, the
// archive written to D + "\Setup.zip" and unpacked into D + "\", the
// transaction committed, then the progress animation. When the directory
// is missing or linked or the room short, nothing is written; when the
// transaction cannot begin, or the write, the unpacking or the commit
// fails, it is rolled back. Either way it goes back to the choose-location
// screen (progressBar at width 0) and shows one message, which after a
// rollback says that nothing was changed or names what could not be put
// back.
void onInstallClicked(platform::Platform& platform);

// The progress animation: from progressBar's width, 100 ms wait then width
// + 5.0 (truncated) until 500, where the finished screen is shown in the
// same step: progressFrame hidden, finishButton shown.
void runProgressAnimation(platform::Platform& platform);

// Click on finishButton: while the window answers (whileAnswering), the
// desktop shortcut "Brisolan.lnk" to D + "\Bin\Kelvoro.exe" (working
// directory D + "\"), unless the desktop directory cannot be had; the
// program started with the user's normal rights (the desktop shell starts
// it when this process is elevated, CreateProcessA with the quoted path
// otherwise); the archive file deleted unless it is a link. Then a message
// telling where the program is when it could not be started; exit code 0.
void onFinishClicked(platform::Platform& platform);

// The finish's own steps, for the finish handler and the run without a
// window. The desktop shortcut "Brisolan.lnk" to directory +
// "\Bin\Kelvoro.exe" (working directory directory + "\"): its file, or none
// when the desktop directory cannot be had or the link cannot be saved.
std::optional<std::string> saveDesktopShortcut(platform::Platform& platform,
                                               const std::string& directory);
// Deletes directory + "\Setup.zip" unless it is a link now.
void deleteArchiveFile(platform::Platform& platform, const std::string& directory);

// Waits through platform.delay; when the window was closed meanwhile, ends
// the program with the close's exit code and returns false, and the caller
// returns.
bool waitOrEnd(platform::Platform& platform, std::int32_t milliseconds);

}  // namespace app::flow
