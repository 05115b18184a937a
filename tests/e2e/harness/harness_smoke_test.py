#!/usr/bin/python3
"""The harness itself: a window of ours under Wine on the session's Xvfb is
found by its title, shows its colour on a screenshot and takes a key and a
click (its exit code says which input reached it); wine-run keeps its
contract; a mapped drive is seen by Windows programs at once."""
import os
import subprocess
import sys
import tempfile
from pathlib import Path

import wine_harness
from wine_harness import E2ETest, Geometry, poll_until

FILL = (0x20, 0x80, 0xC0)     # harness_window.cc's kFill
TITLE = "Brisolan 测试窗口"    # reaches the program as code page 936 bytes
EXIT_ON_ESCAPE, EXIT_ON_CLICK = 3, 4


class HarnessWindowTest(E2ETest):
    def start_window(self):
        program = self.start(self.session.bin / "harness_window.exe", TITLE)
        return program, self.session.find_window(TITLE)

    def test_window_is_found_seen_and_ends_on_escape(self):
        program, window = self.start_window()
        self.assertEqual(window.geometry(), Geometry(40, 30, 320, 200))
        shot = window.wait_pixel(0, 0, FILL, self.shot_path("shown"))
        for x, y in [(160, 100), (319, 199)]:
            self.assertEqual(window.pixel(x, y, shot), FILL, (x, y))
        self.assertNotEqual(wine_harness.pixel(shot, 40 + 321, 30 + 100), FILL)
        window.key("Escape")
        self.assertEqual(program.wait(), EXIT_ON_ESCAPE)
        window.wait_gone()

    def test_window_is_found_while_other_windows_come_and_go(self):
        program, window = self.start_window()
        churn = subprocess.Popen([sys.executable, str(wine_harness.TOP / "tests" / "support" /
                                                      "x_churn.py"), self.session.display, "0.01"])
        self.addCleanup(churn.wait, 10)
        self.addCleanup(churn.kill)
        poll_until(lambda: self.session.windows_titled("churn"), timeout=10,
                   what="churn window")  # the churn is under way
        for _ in range(15):  # without retries, about one search in seven fails
            self.assertEqual(self.session.find_window(TITLE).id, window.id)
            self.assertEqual(self.session.windows_titled("no such window"), [])
        self.assertIsNone(churn.poll(), "the churn ended early")
        window.key("Escape")
        self.assertEqual(program.wait(), EXIT_ON_ESCAPE)

    def test_click_reaches_the_window(self):
        program, window = self.start_window()
        window.click(100, 50)
        self.assertEqual(program.wait(), EXIT_ON_CLICK)

    def test_program_started_by_another_is_found_and_ended(self):
        exe = self.session.windows_path(self.session.bin / "harness_window.exe")
        self.assertTrue(exe.startswith("Z:\\"), exe)
        started = self.session.run("cmd", "/c", "start", '""', exe, "child")
        self.assertEqual(started.code, 0, started.stderr)
        child = self.session.wait_for_process("harness_window.exe")
        self.addCleanup(child.kill)
        self.assertIn("child", child.command_line)
        self.session.find_window("child").key("Escape")
        left = poll_until(lambda: self.session.processes("harness_window.exe"),
                          lambda found: not found, timeout=10)
        self.assertEqual(left, [])


class WineRunTest(E2ETest):
    def test_exit_code_is_the_programs_modulo_256(self):
        for command, code in [("exit 0", 0), ("exit 3", 3), ("exit 300", 44)]:
            with self.subTest(command):
                self.assertEqual(self.session.run("cmd", "/c", command).code, code)

    def test_output_streams_stay_apart(self):
        result = self.session.run("cmd", "/c", "echo out& echo err 1>&2")
        self.assertEqual((result.stdout.strip(), result.stderr.strip()), (b"out", b"err"))

    def test_program_running_too_long_is_killed(self):
        result = self.session.run(self.session.bin / "harness_window.exe", "never closed",
                                  timeout=2)
        self.assertEqual(result.code, 124)
        self.assertIn(b"did not end within 2 s", result.stderr)
        self.assertEqual(self.session.windows_titled("never closed"), [])

    def test_refuses_to_run_without_a_prefix(self):
        with tempfile.TemporaryDirectory() as home:
            env = {k: v for k, v in os.environ.items() if k != "WINEPREFIX"}
            env["HOME"] = home
            done = subprocess.run([str(wine_harness.SCRIPTS / "wine-run"), "cmd", "/c", "exit"],
                                  env=env, capture_output=True, check=False)
            self.assertEqual(done.returncode, 125)
            self.assertIn(b"WINEPREFIX is not set", done.stderr)
            self.assertFalse(Path(home, ".wine").exists())


class DriveTest(E2ETest):
    def test_mapped_drive_is_seen_at_once_and_gone_when_unmapped(self):
        with tempfile.TemporaryDirectory() as folder:
            self.map_drive("q", folder)
            self.assertEqual(self.session.run("cmd", "/c", r"echo x> Q:\probe.txt").code, 0)
            self.assertTrue(Path(folder, "probe.txt").is_file())
            self.assertEqual(self.session.unix_path(r"Q:\probe.txt").resolve(),
                             Path(folder, "probe.txt").resolve())
            self.session.unmap_drive("q")
            self.assertEqual(self.session.run("cmd", "/c", r"if exist Q:\ (exit 1)").code, 0)


if __name__ == "__main__":
    wine_harness.main()
