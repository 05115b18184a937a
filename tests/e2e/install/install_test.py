#!/usr/bin/python3
"""BrisolanSetup.exe installs the sample product under Wine: the three
screens, the installed tree against the carried archive, the archive file
removed, the desktop shortcut read back through IShellLinkA, the product
started by the desktop shell (the setup runs elevated under Wine), exit
code 0; and the runs that must not end on the finished screen: a missing
install directory, a read-only one, a drive too small, and the close button
or Esc while the install waits; and Esc or the close button on the
finished screen, which delete the archive file as the finish does."""
import os
import re
import shutil
import tempfile
import time
from pathlib import Path

import wine_harness
from setup_run import (FALLBACK, PREFERRED, PRODUCT_TITLE, SetupRun, SmallDrive,
                       archive_file, choose_in_folder_dialog, product_entries,
                       tree_differences)
from window_texts import window_text
from wine_harness import E2ETest

ARCHIVE = Path(os.environ.get("BRISOLAN_PRODUCT_ARCHIVE", "build/win32/maker/sample-product.zip"))

NO_DIRECTORY = window_text("noDirectoryText")  # the messages' first lines
NO_ROOM = window_text("noRoomText")
UNDO_FOLDER_NOT_MADE = window_text("undoFolderText")
# The figures line of NO_ROOM's message: needed, free and missing MB.
ROOM_FIGURES = re.compile("".join(
    (re.escape(window_text("roomNeededText")), r"(\d+)", re.escape(window_text("roomFreeText")),
     r"(\d+)", re.escape(window_text("roomMissingText")), r"(\d+)",
     re.escape(window_text("roomEndText")))))


class InstallCase(E2ETest):
    def setUp(self):
        super().setUp()
        self.session.unmap_drive("d")
        self.remove_shortcut()

    def tearDown(self):
        for process in self.session.processes("Kelvoro.exe"):
            process.kill()
        super().tearDown()

    def remove_shortcut(self):
        (self.session.desktop() / "Brisolan.lnk").unlink(missing_ok=True)

    def start_setup(self, d_drive=None) -> SetupRun:
        if d_drive is not None:
            self._drives.append("d")  # unmapped when the test ends
        return SetupRun.start(self.session, d_drive, starter=self.start)

    def assert_reported_and_back(self, run: SetupRun, first_line: str, path: str) -> str:
        """One message whose first line is FIRST_LINE and that names PATH,
        the choose-location screen with an empty bar behind it and after it,
        no shortcut, and the close button ending the program with code 0."""
        message = run.message()
        self.assertIsNotNone(message, "no message box")
        lines = message.splitlines()
        self.assertEqual(lines[0], first_line, message)
        self.assertIn(path, lines, message)
        self.screenshot("message")
        controls = run.controls()
        self.assertEqual(controls.screen, "choose-location")
        self.assertEqual(controls.bar_width, 0)
        run.dismiss_message()
        self.assertEqual(run.controls().screen, "choose-location")
        run.close()
        self.assertEqual(run.wait_exit(), 0)
        self.assertFalse((self.session.desktop() / "Brisolan.lnk").exists())
        return message

    def shortcut(self) -> dict[str, str]:
        lnk = self.session.windows_path(self.session.desktop() / "Brisolan.lnk")
        result = self.session.run(self.session.bin / "install_report.exe", "shortcut", lnk)
        self.assertEqual(result.code, 0, "no shortcut to load")
        return dict(line.split("=", 1) for line in result.stdout.decode("gbk").splitlines())

    def parent_program(self, program: str) -> str:
        """The Windows program that started the running PROGRAM ("ended"
        when it is gone)."""
        result = self.session.run(self.session.bin / "install_report.exe", "parent", program)
        self.assertEqual(result.code, 0, f"{program} does not run")
        return result.stdout.decode("gbk").strip().lower()

    def install_and_finish(self, run: SetupRun, directory: str, shots: bool = False):
        """Clicks install, waits for the finished screen, clicks finish;
        checks the exit code and the started product. With SHOTS, keeps a
        screenshot of each screen."""
        if shots:
            self.screenshot("choose-location")
        run.install()
        run.wait_screen("installing", 30)
        if shots:
            self.screenshot("installing")
        run.wait_finished()
        self.assertTrue(archive_file(self.session, directory).is_file())  # until finish
        if shots:
            self.screenshot("finished")
        run.finish()
        self.assertEqual(run.wait_exit(), 0)
        self.session.find_window(PRODUCT_TITLE, timeout=30)
        # Under Wine the setup is elevated, so the desktop shell starts it.
        self.assertEqual(self.parent_program("Kelvoro.exe"), "explorer.exe")
        self.assertFalse(archive_file(self.session, directory).exists())


class FullInstallTest(InstallCase):
    def test_installs_into_the_fallback_with_spaces_end_to_end(self):
        root = self.session.unix_path(FALLBACK)
        shutil.rmtree(root, ignore_errors=True)
        run = self.start_setup()
        self.assertEqual(run.install_directory(), FALLBACK)
        self.install_and_finish(run, FALLBACK, shots=True)

        self.assertEqual(tree_differences(ARCHIVE, root), [])
        report = self.session.run(self.session.bin / "install_report.exe", "attributes", FALLBACK)
        self.assertEqual(report.code, 0)
        lines = report.stdout.decode("gbk").splitlines()
        self.assertEqual(len(lines), sum(1 for _, info in product_entries(ARCHIVE) if not info.is_dir()))
        for line in lines:  # no read-only, hidden or system bit
            self.assertEqual(int(line.split()[0].split("=")[1], 16) & 0x07, 0, line)
        shortcut = self.shortcut()
        raw_show = int.from_bytes((self.session.desktop() / "Brisolan.lnk").read_bytes()[0x3C:0x40],
                                  "little")
        # The file holds SW_SHOW; loaded back, Wine reports it as SW_SHOWNORMAL
        # (1), the only plain "shown" value a link's show command takes.
        self.assertEqual(raw_show, 5)
        self.assertIn(shortcut.pop("show"), ("5", "1"))
        self.assertEqual(shortcut, {
            "target": FALLBACK + "\\Bin\\Kelvoro.exe", "directory": FALLBACK + "\\",
            "description": "Brisolan", "arguments": ""})
        shutil.rmtree(root, ignore_errors=True)

    def test_a_drive_root_takes_the_product_at_its_top(self):
        names = {name.split("/")[0] for name, _ in product_entries(ARCHIVE)}
        drive_c = self.session.unix_path("C:\\")

        def remove_product():
            for name in names:
                target = drive_c / name
                shutil.rmtree(target, ignore_errors=True) if target.is_dir() else target.unlink(missing_ok=True)
            (drive_c / "Setup.zip").unlink(missing_ok=True)
        self.addCleanup(remove_product)
        run = self.start_setup()
        run.click("browseButton")
        _, dialog = self.session.find_windows_of("BrisolanSetup.exe", 2)
        choose_in_folder_dialog(self.session, dialog, "End", "Right", "Down")  # My Computer -> (C:)
        self.assertEqual(run.install_directory(), "C:\\")
        self.install_and_finish(run, "C:\\")
        self.assertEqual(tree_differences(ARCHIVE, drive_c, only_archive=False), [])
        shortcut = self.shortcut()
        # Plain joins: "C:\" + "\Bin\Kelvoro.exe"; Windows reads "\\" as one.
        self.assertIn(shortcut["target"], ("C:\\\\Bin\\Kelvoro.exe", "C:\\Bin\\Kelvoro.exe"))
        self.assertIn(shortcut["directory"], ("C:\\\\", "C:\\"))


class FailedInstallTest(InstallCase):
    """Each run shows one message naming the step and the path, comes back
    to the choose-location screen with an empty bar, leaves no archive file
    and no shortcut, and the close button then ends it with code 0."""

    def test_a_missing_install_directory_is_reported(self):
        with tempfile.TemporaryDirectory() as drive:
            run = self.start_setup(drive)
            self.assertEqual(run.install_directory(), PREFERRED)
            Path(drive, "Brisolan").rmdir()  # gone before the install starts
            run.install()
            self.assert_reported_and_back(run, NO_DIRECTORY, PREFERRED)
            self.assertEqual(list(Path(drive).iterdir()), [])

    def test_a_read_only_install_directory_is_reported(self):
        if reason := SmallDrive.unavailable():
            self.skipTest(reason)
        drive = SmallDrive(512 << 20, read_only=True, prepare=lambda d: (d / "Brisolan").mkdir())
        self.addCleanup(drive.close)
        run = self.start_setup(drive.folder)
        self.assertEqual(run.install_directory(), PREFERRED)
        run.install()
        # The undo folder, which records what the install will create, is
        # the first thing written.
        message = self.assert_reported_and_back(run, UNDO_FOLDER_NOT_MADE,
                                                PREFERRED + "\\Setup.undo")
        self.assertGreater(len(message.splitlines()), 2, "the system's reason is missing")
        self.assertEqual(list((drive.folder / "Brisolan").iterdir()), [])

    def test_a_drive_too_small_says_how_much_is_missing(self):
        if reason := SmallDrive.unavailable():
            self.skipTest(reason)
        drive = SmallDrive(32 << 20)
        self.addCleanup(drive.close)
        run = self.start_setup(drive.folder)
        run.install()
        message = self.assert_reported_and_back(run, NO_ROOM, PREFERRED)
        needed = ARCHIVE.stat().st_size + sum(info.file_size for _, info in product_entries(ARCHIVE))
        figures = message.splitlines()[2]
        match = ROOM_FIGURES.fullmatch(figures)
        self.assertIsNotNone(match, figures)
        numbers = [int(number) for number in match.groups()]
        self.assertEqual(len(numbers), 3, figures)
        need, free, missing = numbers
        self.assertGreaterEqual(need, needed >> 20)
        self.assertLessEqual(free, 32)
        self.assertAlmostEqual(missing, need - free, delta=1)
        self.assertEqual(list((drive.folder / "Brisolan").iterdir()), [])


class ClosedWhileInstallingTest(InstallCase):
    def test_closing_in_the_first_second_writes_nothing(self):
        for how in ("close button", "Esc"):
            with self.subTest(how), tempfile.TemporaryDirectory() as drive:
                run = self.start_setup(drive)
                run.install()
                run.close() if how == "close button" else run.window.key("Escape")
                self.assertEqual(run.wait_exit(), 0)
                time.sleep(1.5)  # past the point where the write would have started
                self.assertEqual(list(Path(drive, "Brisolan").iterdir()), [])

    def test_closing_during_the_animation_leaves_the_archive_file(self):
        with tempfile.TemporaryDirectory() as drive:
            run = self.start_setup(drive)
            run.install()
            run.wait_for(lambda c: c.bar_width > 0, 180, "growing bar")
            run.close()
            self.assertEqual(run.wait_exit(), 0)
            kept = Path(drive, "Brisolan", "Setup.zip")
            self.assertEqual(kept.read_bytes(), ARCHIVE.read_bytes())
            self.assertFalse((self.session.desktop() / "Brisolan.lnk").exists())
            self.assertEqual(self.session.processes("Kelvoro.exe"), [])

    def test_esc_or_the_close_button_on_the_finished_screen_deletes_the_archive_file(self):
        for how in ("Esc", "close button"):
            with self.subTest(how), tempfile.TemporaryDirectory() as drive:
                run = self.start_setup(drive)
                run.install()
                run.wait_finished()
                archive = Path(drive, "Brisolan", "Setup.zip")
                self.assertTrue(archive.is_file())
                run.window.key("Escape") if how == "Esc" else run.close()
                self.assertEqual(run.wait_exit(), 0)
                self.assertFalse(archive.exists(), "Setup.zip stays after the close")
                self.assertEqual(tree_differences(ARCHIVE, Path(drive, "Brisolan")), [])
                # The shortcut and the program's start stay the finish button's.
                self.assertFalse((self.session.desktop() / "Brisolan.lnk").exists())
                self.assertEqual(self.session.processes("Kelvoro.exe"), [])


if __name__ == "__main__":
    wine_harness.main()
