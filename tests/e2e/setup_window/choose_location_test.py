#!/usr/bin/python3
"""BrisolanSetup.exe under Wine: the window as built, the default install
directory on both kinds of machine, the folder dialog driven through its
tree, and the ways the choose-location screen ends. window_report.exe reads
the window's table and the controls' visibility, captions and focus;
screenshots give the colours."""
import shutil
import tempfile
import time
from pathlib import Path

import wine_harness
from screen_pictures import region
from setup_run import choose_in_folder_dialog
from window_report import Report, read_report, window_table
from window_texts import window_text
from wine_harness import E2ETest, Geometry, poll_until

PROGRAM = "BrisolanSetup.exe"

PREFERRED = "D:\\Brisolan"
FALLBACK_PARENT = "C:\\Program Files (x86)"
FALLBACK = FALLBACK_PARENT + "\\Brisolan"

DARK, WHITE = (47, 47, 47), (255, 255, 255)
BROWSE_FOCUS, BROWSE_HOVER = (0, 128, 128), (216, 216, 0)
PICKED = "BrisolanPick"  # a folder made on C: to choose; first in C:'s tree


class SetupWindowTest(E2ETest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.table = window_table(cls.session)
        browse = cls.table["browseButton"].rect
        cls.browse_corner = (browse[0] + 2, browse[1] + 2)  # inside its fill, clear of the caption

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
        window.click(*self.table["browseButton"].centre)
        main, dialog = self.session.find_windows_of(PROGRAM, 2)
        self.assertEqual(main.id, window.id)
        return dialog

    def choose_in_dialog(self, dialog, *keys):
        """Moves through the dialog's tree with KEYS (from the desktop item)
        and presses OK."""
        choose_in_folder_dialog(self.session, dialog, *keys)

    def assert_exit_zero(self, program, window):
        self.assertEqual(program.wait(), 0)
        window.wait_gone()

    # ---- the window as built ---------------------------------------------------------

    def test_window_is_built_as_defined_and_proposes_d_when_it_can(self):
        with tempfile.TemporaryDirectory() as drive:
            self.map_drive("d", drive)
            program, window = self.start_setup()
            screen_width, screen_height = map(int, self.session.xdotool("getdisplaygeometry").split())
            size = self.table.size
            self.assertEqual(window.geometry(), Geometry((screen_width - size[0]) // 2,
                                                         (screen_height - size[1]) // 2, *size))
            self.assertEqual(window.title(), "")
            self.assertTrue(Path(drive, "Brisolan").is_dir())

            # Every control of the table is built, in its place in its parent;
            # the choose-location screen's show (progressBar, visible itself,
            # lies in the hidden progressFrame).
            report = self.report()
            self.assertEqual(report.caption("pathLabel"), PREFERRED)
            self.assertEqual(set(report.controls), set(self.table.controls))
            for name, stored in self.table.controls.items():
                with self.subTest(name):
                    self.assertEqual(report.controls[name]["id"], stored.id)
                    self.assertEqual(report.controls[name]["parent"], stored.parent)
                    self.assertEqual(report.controls[name]["rect"], stored.rect)
            self.assertEqual(report.shown(),
                             set(self.table.controls) - {"finishButton", "progressFrame",
                                                         "zipComponent", "progressBar"})
            self.assertEqual(report.controls["progressBar"]["parent"], "progressFrame")
            self.assertEqual(report.controls["progressBar"]["rect"], (2, 2, 0, 18))
            self.assertEqual(report.focus, "browseButton")
            self.assertEqual(report.caption("browseButton"), window_text("browseCaption"))

            shot = window.wait_pixel(*self.browse_corner, BROWSE_FOCUS,
                                     self.artifacts / "choose-location.png")
            for where, colour in [((5, 60), DARK),          # the window's background
                                  ((400, 150), WHITE),      # pathLabel, right of the text
                                  ((165, 150), WHITE),      # under the hidden finishButton
                                  (self.browse_corner, BROWSE_FOCUS),  # browseButton with the focus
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
            self.assertEqual(self.report().caption("pathLabel"), PREFERRED)
            window.key("Escape")
            self.assert_exit_zero(program, window)

    def test_without_d_the_fallback_on_c_is_made_and_close_ends_with_zero(self):
        fallback = self.session.unix_path(FALLBACK)
        shutil.rmtree(fallback, ignore_errors=True)
        program, window = self.start_setup()
        self.assertEqual(self.report().caption("pathLabel"), FALLBACK)
        self.assertTrue(fallback.is_dir())
        window.click(*self.table["closeButton"].centre)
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
        self.assertEqual(self.report().caption("pathLabel"), FALLBACK)
        self.assertTrue(self.session.unix_path(FALLBACK).is_dir())
        window.key("Escape")
        self.assert_exit_zero(program, window)

    # ---- keys ---------------------------------------------------------------------------

    def test_tab_enter_and_f1_change_nothing(self):
        program, window = self.start_setup()
        before = self.report()
        window.key("Tab", "Tab", "Return", "F1")
        time.sleep(0.5)  # nothing is to happen, so there is nothing to wait for: time to handle them
        after = self.report()
        self.assertTrue(program.running())
        self.assertEqual(after.focus, "browseButton")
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
        self.assertEqual(report.caption("pathLabel"), "C:\\" + PICKED)
        self.assertTrue(report.enabled)
        window.key("Escape")
        self.assert_exit_zero(program, window)

    def test_a_drive_root_keeps_its_backslash(self):
        program, window = self.start_setup()
        dialog = self.open_dialog(window)
        self.choose_in_dialog(dialog, "End", "Right", "Down")  # (C:)
        self.assertEqual(self.report().caption("pathLabel"), "C:\\")
        window.key("Escape")
        self.assert_exit_zero(program, window)

    def test_space_opens_the_dialog_and_cancel_keeps_the_install_directory(self):
        program, window = self.start_setup()
        before = self.report().caption("pathLabel")
        self.assertEqual(before, FALLBACK)
        before_shot = window.wait_pixel(*self.browse_corner, BROWSE_FOCUS,
                                        self.artifacts / "before.png")
        window.key("space")  # Space on the focused browseButton clicks it
        main, dialog = self.session.find_windows_of(PROGRAM, 2)
        self.session.xdotool("key", "--window", dialog.id, "Escape")
        self.session.find_windows_of(PROGRAM, 1)
        time.sleep(1)  # a reopened dialog would show by now
        self.assertEqual(len(self.session.windows_of(PROGRAM)), 1)
        report = self.report()
        self.assertEqual(report.caption("pathLabel"), before)
        self.assertTrue(report.enabled)
        # pathLabel comes to look the same once the window has repainted
        # what the dialog covered.
        path_label = self.table["pathLabel"].rect
        label_before = region(window, before_shot, path_label)
        label_after = poll_until(lambda: region(window, self.screenshot("after"), path_label),
                                 lambda seen: seen == label_before, timeout=10, interval=0.2)
        self.assertEqual(label_after, label_before)
        window.key("Escape")
        self.assert_exit_zero(program, window)


if __name__ == "__main__":
    wine_harness.main()
