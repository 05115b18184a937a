#!/usr/bin/python3
"""The setup window answers while it installs, and a close while it
unpacks stops the install: answer_probe.exe, a second Windows program, asks
the window for an answer (SendMessageTimeout with WM_NULL) every 50 ms from
the install click to the finished screen; a product of many small files,
made with setupkit.exe, unpacks long enough to be closed in the middle, after
which the install directory is as it was."""
import subprocess
import sys
import tempfile
from pathlib import Path

import wine_harness
from setup_run import SetupRun, start_answer_probe
from wine_harness import TOP, E2ETest, poll_until, stretched

# The longest the window may go without answering during the sample's
# install, on an idle machine; stretched with the load (the harness's
# patience(), at most four times). Measured here (15 processors, load
# 13-14): 55-77 ms with the work off the window's thread, 825-860 ms when
# the write and the unpacking ran on it.
LONGEST_GAP_MS = 500


def probe_figures(text: str) -> dict[str, int]:
    return {key: int(value) for key, value in (word.split("=") for word in text.split())}


class AnsweringTest(E2ETest):
    def setUp(self):
        super().setUp()
        (self.session.desktop() / "Brisolan.lnk").unlink(missing_ok=True)  # an earlier test's

    def start_setup(self, d_drive, program=None) -> SetupRun:
        self._drives.append("d")
        return SetupRun.start(self.session, d_drive, starter=self.start, program=program)

    def test_the_window_answers_from_the_install_click_to_the_finished_screen(self):
        with tempfile.TemporaryDirectory() as drive:
            run = self.start_setup(drive)
            stop = Path(drive, "probe.stop")
            probe = start_answer_probe(self.session, 900, stop, starter=self.start)
            run.install()
            run.wait_finished()
            stop.write_text("stop")
            self.assertEqual(probe.wait(60), 0)
            figures = probe_figures(probe.output()[0].decode())
            print(f"answers {figures['answers']}, longest gap {figures['longest_gap_ms']} ms, "
                  f"longest wait {figures['longest_wait_ms']} ms", file=sys.stderr)
            self.assertGreater(figures["answers"], 100)  # the ~10 s of the install
            self.assertLess(figures["longest_gap_ms"], stretched(LONGEST_GAP_MS / 1000) * 1000)
            run.close()
            self.assertEqual(run.wait_exit(), 0)

    def many_files_setup(self, folder: Path) -> Path:
        """A setup program (named BrisolanSetup.exe) whose product is 3,000
        small files, made by setupkit.exe build."""
        tree = folder / "product"
        subprocess.run([sys.executable, str(TOP / "bench" / "product" / "make_product.py"),
                        str(tree), "6", str(self.session.bin / "Kelvoro.exe"), "3000"], check=True)
        setup = folder / "setup" / "BrisolanSetup.exe"
        setup.parent.mkdir()
        built = self.session.run(self.session.bin / "setupkit.exe", "build", "--stub",
                                 self.session.windows_path(self.session.bin / "BrisolanSetup-stub.exe"),
                                 self.session.windows_path(tree), "-o",
                                 self.session.windows_path(setup), timeout=300)
        self.assertEqual(built.code, 0, built.stderr.decode(errors="replace"))
        return setup

    def test_a_close_while_it_unpacks_stops_the_install_there(self):
        work = self.scratch_folder("answering-")
        setup = self.many_files_setup(work)
        for how in ("close button", "Esc"):
            with self.subTest(how):
                drive = work / ("drive-" + how.replace(" ", "-"))
                drive.mkdir()
                run = self.start_setup(drive, program=setup)
                run.install()
                data = drive / "Brisolan" / "Data"
                started = poll_until(lambda: sum(1 for _ in data.rglob("*")) if data.is_dir() else 0,
                                     lambda count: count >= 20, timeout=120)
                self.assertGreaterEqual(started, 20, "the unpacking did not start")
                run.close() if how == "close button" else run.window.key("Escape")
                self.assertEqual(run.wait_exit(), 0)
                print(f"{how}: closed at {started} entries", file=sys.stderr)
                # Rolled back: the install directory is as it was before the click.
                self.assertEqual(list((drive / "Brisolan").iterdir()), [])
                self.assertFalse((self.session.desktop() / "Brisolan.lnk").exists())


if __name__ == "__main__":
    wine_harness.main()
