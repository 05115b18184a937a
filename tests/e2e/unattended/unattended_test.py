#!/usr/bin/python3
"""Unattended and per-user installs end to end under Wine: setup programs
built by setupkit build --product with unattended = true (one also with
scope = "user") from the sample product, run with switches. /S installs
with no window ever mapped (polled through the run), the shortcut made,
Setup.zip gone, nothing started, exit code 0; /D= with spaces and /LOG=
install there and log the folder in UTF-8; /S /X is exit 2 and a damaged
setup under /S exit 3, both with no window and nothing written; a link on
the way is exit 5 with the reason logged; the per-user setup installs
below %LOCALAPPDATA%\\Programs; a close of the window before the install is
exit 1; /? shows the usage; and the setup built without unattended still
shows its window when given /S.

usage: unattended_test.py SETUPKIT
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import case_report
from setup_run import MESSAGE_TITLE, PROGRAM, SetupRun, message_text, tree_differences
from window_texts import window_text
from wine_harness import E2ETest

SETUPKIT = sys.argv[1]
del sys.argv[1:2]
ARCHIVE = Path(os.environ.get("BRISOLAN_PRODUCT_ARCHIVE", "build/win32/maker/sample-product.zip"))
DEFAULT = "D:\\Brisolan"


class UnattendedTest(E2ETest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.work = Path(tempfile.mkdtemp(prefix="brisolan-unattended."))
        cls.programs = {}
        for label, keys in {"unattended": "unattended = true\n",
                            "per-user": 'unattended = true\nscope = "user"\n'}.items():
            folder = cls.work / label
            folder.mkdir()
            (folder / "product.toml").write_text(keys, encoding="utf-8")
            program = folder / PROGRAM  # the harness finds windows by this name
            done = subprocess.run([SETUPKIT, "build", "--product", folder / "product.toml", "--stub",
                                   cls.session.bin / "BrisolanSetup-stub.exe", ARCHIVE, "-o", program],
                                  capture_output=True)
            assert done.returncode == 0, done.stderr.decode()
            cls.programs[label] = program

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)
        super().tearDownClass()

    def setUp(self):
        super().setUp()
        self.d_drive = self.scratch_folder("brisolan-d.")
        self.map_drive("d", self.d_drive)
        self.shortcut().unlink(missing_ok=True)

    def tearDown(self):
        for process in self.session.processes("Kelvoro.exe"):
            process.kill()
        super().tearDown()

    def shortcut(self) -> Path:
        return self.session.desktop() / "Brisolan.lnk"

    def run_silently(self, program: Path, *switches: str) -> int:
        """Runs PROGRAM with SWITCHES to its end, asserting that it maps no
        window meanwhile; its exit code."""
        started = self.start(program, *switches)
        seen = []
        while started.running():
            seen += self.session.windows_of(PROGRAM)
            time.sleep(0.05)
        self.assertEqual(seen, [], "a window was shown")
        return started.wait(timeout=10)

    def assert_installed(self, directory: str):
        root = self.session.unix_path(directory)
        self.assertEqual(tree_differences(ARCHIVE, root), [], directory)
        self.assertFalse((root / "Setup.zip").exists())
        self.assertFalse((root / "Setup.undo").exists())
        self.assertTrue(self.shortcut().exists())
        self.assertEqual(self.session.processes("Kelvoro.exe"), [], "the program was started")

    def test_silent_installs_into_the_default_folder_with_no_window(self):
        self.assertEqual(self.run_silently(self.programs["unattended"], "/S"), 0)
        self.assert_installed(DEFAULT)

    def test_a_named_folder_with_spaces_and_a_log(self):
        folder = "C:\\Some Folder\\Sub"
        self.addCleanup(shutil.rmtree, self.session.unix_path("C:\\Some Folder"), True)
        log = self.work / "setup.log"
        log.unlink(missing_ok=True)
        # The folder as the rest of the line, unquoted: Wine joins the words with spaces.
        code = self.run_silently(self.programs["unattended"], "/S",
                                 f"/LOG={self.session.windows_path(log)}", "/D=C:\\Some", "Folder\\Sub")
        self.assertEqual(code, 0)
        self.assert_installed(folder)
        self.assertFalse(self.session.unix_path(DEFAULT).exists(), "the default was made too")
        text = log.read_bytes().decode("utf-8")
        self.assertIn(f"install folder: {folder}\r\n", text)
        self.assertIn(f"installed: {folder}\r\n", text)
        self.assertTrue(text.endswith("exit code: 0\r\n"), text)

    def test_a_refused_run_is_silent_and_writes_nothing(self):
        damaged = self.work / "damaged" / PROGRAM
        damaged.parent.mkdir(exist_ok=True)
        image = bytearray(self.programs["unattended"].read_bytes())
        image[len(image) // 2] ^= 0x01  # a byte of the carried archive
        damaged.write_bytes(image)
        for label, program, switches, code in (
                ("an unknown switch", self.programs["unattended"], ("/S", "/X"), 2),
                ("a relative folder", self.programs["unattended"], ("/S", "/D=Sub"), 2),
                ("a damaged setup", damaged, ("/S",), 3)):
            with self.subTest(label):
                self.assertEqual(self.run_silently(program, *switches), code)
                self.assertEqual(list(self.d_drive.iterdir()), [], "something was written")
                self.assertFalse(self.shortcut().exists())

    def test_a_link_on_the_way_is_exit_5_with_the_reason_logged(self):
        elsewhere = self.d_drive / "elsewhere"
        elsewhere.mkdir()
        (self.d_drive / "linked").symlink_to(elsewhere, target_is_directory=True)
        log = self.work / "link.log"
        code = self.run_silently(self.programs["unattended"], "/S",
                                 f"/LOG={self.session.windows_path(log)}", "/D=D:\\linked\\Sub")
        self.assertEqual(code, 5)
        self.assertEqual(list(elsewhere.iterdir()), [], "written through the link")
        text = log.read_bytes().decode("utf-8")
        self.assertIn(window_text("linkText"), text)
        self.assertIn("D:\\linked", text)

    def test_a_per_user_setup_installs_below_the_users_programs(self):
        self.assertEqual(self.run_silently(self.programs["per-user"], "/S"), 0)
        folder = self.session.user_folder() / "AppData" / "Local" / "Programs" / "Brisolan"
        self.addCleanup(shutil.rmtree, folder, True)
        self.assert_installed(self.session.windows_path(folder))
        self.assertFalse(self.session.unix_path(DEFAULT).exists())

    def test_the_window_closed_before_the_install_is_exit_1(self):
        run = SetupRun.start(self.session, self.d_drive, starter=self.start,
                             program=self.programs["unattended"])
        self.assertEqual(run.install_directory(), DEFAULT)
        run.close()
        self.assertEqual(run.wait_exit(), 1)

    def test_usage_in_a_message_box(self):
        started = self.start(self.programs["unattended"], "/?")
        box = self.session.find_window(MESSAGE_TITLE)
        self.screenshot("usage")
        usage = message_text(self.session)
        self.assertIsNotNone(usage, "the box shows no text")
        for line in ("usageHeadText", "usageSilentText", "usageFolderText", "usageLogText",
                     "usageHelpText", "usageCodesText"):
            self.assertIn(window_text(line), usage, line)
        self.session.xdotool("key", "--window", box.id, "Return")
        self.assertEqual(started.wait(timeout=15), 0)

    def test_a_setup_without_unattended_ignores_the_switches(self):
        run = SetupRun.start(self.session, self.d_drive, starter=lambda program: self.start(program, "/S"))
        self.assertEqual(run.install_directory(), DEFAULT)
        run.close()
        self.assertEqual(run.wait_exit(), 0)
        self.assertFalse(self.shortcut().exists())


if __name__ == "__main__":
    case_report.main()
