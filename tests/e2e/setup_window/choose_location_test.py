#!/usr/bin/python3
"""BrisolanSetup.exe under Wine: the window as built, the default install
directory on both kinds of machine, the folder dialog driven through its
tree, and the ways the choose-location screen ends. window_report.exe reads
the controls' visibility, captions and focus; screenshots give the colours."""
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

import wine_harness
from window_report import Report, read_report
from wine_harness import E2ETest, Geometry

PROGRAM = "BrisolanSetup.exe"
SIZE = (535, 260)

# Control ids.
TITLE, LINK2, LINK1, PROMO = 0x160117F3, 0x160117F2, 0x160117F1, 0x160117F0
FINISH, FRAME, BAR, ZIP = 0x160117EB, 0x160117E9, 0x160117EA, 0x160117E3
BROWSE, INSTALL, PATH, HINT = 0x160117D6, 0x160117D5, 0x160117D2, 0x160117D1
LOGO, CLOSE = 0x160117CD, 0x16010002
SHOWN = {TITLE, LINK2, LINK1, PROMO, BROWSE, INSTALL, PATH, HINT, LOGO, CLOSE}
HIDDEN = {FINISH, FRAME, ZIP}

PREFERRED = "D:\\Brisolan"
FALLBACK_PARENT = "C:\\Program Files (x86)"
FALLBACK = FALLBACK_PARENT + "\\Brisolan"

DARK, WHITE = (47, 47, 47), (255, 255, 255)
BROWSE_FOCUS, BROWSE_HOVER = (0, 128, 128), (216, 216, 0)
PICKED = "BrisolanPick"  # a folder made on C: to choose; first in C:'s tree


def region(window, shot, x, y, width, height) -> bytes:
    """The RGB bytes of a rectangle of WINDOW in the screenshot SHOT."""
    where = window.geometry()
    done = subprocess.run([wine_harness.CONVERT, str(shot), "-crop",
                           f"{width}x{height}+{where.x + x}+{where.y + y}", "rgb:-"],
                          capture_output=True, check=True, timeout=30)
    return done.stdout


class SetupWindowTest(E2ETest):
    def setUp(self):
        super().setUp()
        self.session.unmap_drive("d")

    def report(self) -> Report:
        report = read_report(self.session)
        self.assertIsNotNone(report, "no setup window")
        return report

    def start_setup(self):
        self.session.xdotool("mousemove", 0, 0)  # off the window: no control under the pointer
        program = self.start(self.session.bin / PROGRAM)
        (window,) = self.session.find_windows_of(PROGRAM)
        # The caption is set before the window is first shown.
        return program, window

    def open_dialog(self, window):
        window.click(441, 156)  # browseButton
        main, dialog = self.session.find_windows_of(PROGRAM, 2)
        self.assertEqual(main.id, window.id)
        return dialog

    def choose_in_dialog(self, dialog, *keys):
        """Moves through the dialog's tree with KEYS (from the desktop item)
        and presses OK."""
        dialog.key("shift+Tab", *keys)
        time.sleep(0.5)
        self.screenshot("chosen")
        self.session.xdotool("key", "--window", dialog.id, "Return")
        self.session.find_windows_of(PROGRAM, 1)

    def assert_exit_zero(self, program, window):
        self.assertEqual(program.wait(), 0)
        window.wait_gone()

    # ---- the window as built ---------------------------------------------------------

    def test_window_is_built_as_defined_and_proposes_d_when_it_can(self):
        with tempfile.TemporaryDirectory() as drive:
            self.map_drive("d", drive)
            program, window = self.start_setup()
            screen_width, screen_height = map(int, self.session.xdotool("getdisplaygeometry").split())
            self.assertEqual(window.geometry(), Geometry((screen_width - SIZE[0]) // 2,
                                                         (screen_height - SIZE[1]) // 2, *SIZE))
            self.assertEqual(window.title(), "")
            self.assertTrue(Path(drive, "Brisolan").is_dir())

            report = self.report()
            self.assertEqual(report.caption(PATH), PREFERRED)
            self.assertEqual({c for c, v in report.controls.items() if v["visible"]}, SHOWN)
            self.assertEqual(set(report.controls) - SHOWN, HIDDEN | {BAR})
            self.assertEqual(report.controls[BAR]["parent"], "%08x" % FRAME)
            self.assertEqual(report.controls[BAR]["rect"], (2, 2, 0, 18))
            self.assertEqual(report.focus, BROWSE)
            self.assertEqual(report.caption(BROWSE), "浏览")

            shot = window.wait_pixel(411, 146, BROWSE_FOCUS, self.artifacts / "choose-location.png")
            for where, colour in [((5, 60), DARK),          # the window's background
                                  ((400, 150), WHITE),      # pathLabel, right of the text
                                  ((165, 150), WHITE),      # under the hidden finishButton
                                  ((411, 146), BROWSE_FOCUS),  # browseButton with the focus
                                  ((20, 200), DARK)]:       # the hidden progressFrame
                self.assertEqual(window.pixel(*where, shot), colour, where)

            window.key("Escape")
            self.assert_exit_zero(program, window)
            self.assertTrue(Path(drive, "Brisolan").is_dir())  # stays, empty
            self.assertEqual(list(Path(drive, "Brisolan").iterdir()), [])

    def test_a_file_named_d_brisolan_is_proposed(self):
        with tempfile.TemporaryDirectory() as drive:
            Path(drive, "Brisolan").write_bytes(b"not a folder")
            self.map_drive("d", drive)
            program, window = self.start_setup()
            self.assertEqual(self.report().caption(PATH), PREFERRED)
            window.key("Escape")
            self.assert_exit_zero(program, window)

    def test_without_d_the_fallback_on_c_is_made_and_close_ends_with_zero(self):
        fallback = self.session.unix_path(FALLBACK)
        shutil.rmtree(fallback, ignore_errors=True)
        program, window = self.start_setup()
        self.assertEqual(self.report().caption(PATH), FALLBACK)
        self.assertTrue(fallback.is_dir())
        window.click(509, 12)  # closeButton
        self.assert_exit_zero(program, window)
        self.assertTrue(fallback.is_dir())

    def test_without_program_files_x86_it_is_made_first(self):
        # A system without "C:\Program Files (x86)" (as a 32-bit Windows is):
        # the folder is moved aside for this test and put back afterwards.
        parent = self.session.unix_path(FALLBACK_PARENT)
        aside = parent.with_name(parent.name + ".aside")
        parent.rename(aside)

        def put_back():
            shutil.rmtree(parent, ignore_errors=True)
            aside.rename(parent)
        self.addCleanup(put_back)
        program, window = self.start_setup()
        self.assertEqual(self.report().caption(PATH), FALLBACK)
        self.assertTrue(self.session.unix_path(FALLBACK).is_dir())
        window.key("Escape")
        self.assert_exit_zero(program, window)

    # ---- keys ---------------------------------------------------------------------------

    def test_tab_enter_and_f1_change_nothing(self):
        program, window = self.start_setup()
        before = self.report()
        window.key("Tab", "Tab", "Return", "F1")
        time.sleep(0.5)
        after = self.report()
        self.assertTrue(program.running())
        self.assertEqual(after.focus, BROWSE)
        self.assertEqual(after.controls, before.controls)
        self.assertEqual(len(self.session.windows_of(PROGRAM)), 1)
        window.key("Escape")
        self.assert_exit_zero(program, window)

    # ---- the folder dialog -------------------------------------------------------------

    def test_a_folder_chosen_becomes_the_install_directory(self):
        picked = self.session.unix_path("C:\\" + PICKED)
        picked.mkdir(exist_ok=True)
        self.addCleanup(shutil.rmtree, picked, True)
        program, window = self.start_setup()
        dialog = self.open_dialog(window)
        self.assertFalse(self.report().enabled)  # the program's window is disabled meanwhile
        # Desktop -> the last item (My Computer), expanded -> (C:), expanded -> its first folder.
        self.choose_in_dialog(dialog, "End", "Right", "Down", "Right", "Down")
        report = self.report()
        self.assertEqual(report.caption(PATH), "C:\\" + PICKED)
        self.assertTrue(report.enabled)
        window.key("Escape")
        self.assert_exit_zero(program, window)

    def test_a_drive_root_keeps_its_backslash(self):
        program, window = self.start_setup()
        dialog = self.open_dialog(window)
        self.choose_in_dialog(dialog, "End", "Right", "Down")  # (C:)
        self.assertEqual(self.report().caption(PATH), "C:\\")
        window.key("Escape")
        self.assert_exit_zero(program, window)

    def test_space_opens_the_dialog_and_cancel_keeps_the_install_directory(self):
        program, window = self.start_setup()
        before = self.report().caption(PATH)
        self.assertEqual(before, FALLBACK)
        before_shot = window.wait_pixel(411, 146, BROWSE_FOCUS, self.artifacts / "before.png")
        window.key("space")  # Space on the focused browseButton clicks it
        main, dialog = self.session.find_windows_of(PROGRAM, 2)
        self.session.xdotool("key", "--window", dialog.id, "Escape")
        self.session.find_windows_of(PROGRAM, 1)
        time.sleep(1)  # a reopened dialog would show by now
        self.assertEqual(len(self.session.windows_of(PROGRAM)), 1)
        report = self.report()
        self.assertEqual(report.caption(PATH), before)
        self.assertTrue(report.enabled)
        # pathLabel comes to look the same once the window has repainted
        # what the dialog covered.
        label_before = region(window, before_shot, 64, 144, 344, 24)
        deadline = time.monotonic() + 10
        while (label_after := region(window, self.screenshot("after"), 64, 144, 344, 24)) \
                != label_before and time.monotonic() < deadline:
            time.sleep(0.2)
        self.assertEqual(label_after, label_before)
        window.key("Escape")
        self.assert_exit_zero(program, window)


if __name__ == "__main__":
    wine_harness.main()
