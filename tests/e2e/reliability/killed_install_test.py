#!/usr/bin/python3
"""The real BrisolanSetup.exe ended (its Windows process killed, as the task
manager does) in the middle of a reinstall over an older install, then run
again on the same folder:

- while the files it replaces are moved aside into D:\\Brisolan\\Setup.undo
  (frozen the moment its list is written, so some are moved and some not);
- while the archive is unpacked (some product files already new).

The killed run leaves the undo folder; the second run puts the older files
back from it, installs to the end, and leaves the product byte for byte as
the archive holds it, the older install's own files as they were, and
nothing of the undo folder.

The next run need not complete: killed while it unpacks over an older
install that lacks some product files (so the killed run created files of
its own besides Setup.zip), the next run that only opens and closes, or
whose install fails (a file held open by another program), leaves the
older install byte for byte, with no file of the killed run, no Setup.zip
and no undo folder.
"""
import os
import shutil
import signal
import time
from pathlib import Path

import wine_harness
from setup_run import (NOTHING_CHANGED, PREFERRED, REPLACE_FAILED, UNDO_FOLDER, SetupRun,
                       hold_open, make_older_install, product_entries, tree_differences,
                       tree_snapshot)
from wine_harness import E2ETest, poll_until

ARCHIVE = Path(os.environ.get("BRISOLAN_PRODUCT_ARCHIVE", "build/win32/payload/sample-product.zip"))

ATTEMPTS = 4  # runs tried to freeze the setup while it moves files aside


def written(path: Path) -> bool:
    try:
        return path.stat().st_size > 0
    except OSError:
        return False


class KilledInstallTest(E2ETest):
    def setUp(self):
        super().setUp()
        self.session.unmap_drive("d")
        (self.session.desktop() / "Brisolan.lnk").unlink(missing_ok=True)
        self.drive = self.scratch_folder("brisolan-d.")
        self.install_directory = self.drive / "Brisolan"
        self.product_files = [name for name, info in product_entries(ARCHIVE) if not info.is_dir()]

    def tearDown(self):
        for process in self.session.processes("Kelvoro.exe"):
            process.kill()
        super().tearDown()

    def start_setup(self) -> SetupRun:
        self._drives.append("d")  # unmapped when the test ends
        return SetupRun.start(self.session, self.drive, starter=self.start)

    def fresh_older_install(self, leave_out=()) -> dict[str, tuple]:
        shutil.rmtree(self.install_directory, ignore_errors=True)
        self.install_directory.mkdir()
        make_older_install(self.install_directory, ARCHIVE, leave_out)
        return tree_snapshot(self.install_directory)

    def aside_copies(self) -> list[str]:
        undo = self.install_directory / UNDO_FOLDER
        return [p.name for p in undo.iterdir() if p.name.isdigit()] if undo.is_dir() else []

    def install_again_to_the_end(self, older: dict[str, tuple]) -> None:
        run = self.start_setup()
        self.assertEqual(run.install_directory(), PREFERRED)
        run.install()
        run.wait_finished()
        run.finish()
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(tree_differences(ARCHIVE, self.install_directory, only_archive=False), [])
        self.assertFalse((self.install_directory / UNDO_FOLDER).exists(), "the undo folder stays")
        self.assertFalse((self.install_directory / "Setup.zip").exists())
        now = tree_snapshot(self.install_directory)
        for own in ("notes.txt", "older-only.dll"):
            self.assertEqual(now[own], older[own], f"the older install's {own} changed")

    def test_a_setup_killed_while_moving_files_aside_is_finished_by_the_next_run(self):
        journal = self.install_directory / UNDO_FOLDER / "journal"
        for attempt in range(1, ATTEMPTS + 1):
            older = self.fresh_older_install()
            run = self.start_setup()
            run.install()
            # Frozen the moment the list is there, then let on in short
            # slices until some files are aside and some not.
            deadline = time.monotonic() + wine_harness.stretched(60)
            while not written(journal) and run.program.running() and time.monotonic() < deadline:
                pass
            run.program.signal(signal.SIGSTOP)
            self.assertTrue(journal.exists(), "the setup wrote no undo list")
            moved = len(self.aside_copies())
            for _ in range(200):
                if moved > 0:
                    break
                run.program.signal(signal.SIGCONT)
                time.sleep(0.0005)
                run.program.signal(signal.SIGSTOP)
                time.sleep(0.01)  # the stop takes hold
                moved = len(self.aside_copies())
            run.program.signal(signal.SIGKILL)
            run.program.wait()
            run.window.wait_gone()
            self.assertTrue(journal.exists())
            print(f"attempt {attempt}: ended with {moved} of {len(self.product_files)} "
                  "files aside", flush=True)
            if 0 < moved < len(self.product_files):
                break
        self.assertLess(moved, len(self.product_files), "never ended in the middle of the moves")
        self.assertGreater(moved, 0, "never ended in the middle of the moves")
        self.install_again_to_the_end(older)

    def kill_while_unpacking(self) -> None:
        """Starts an install and kills it once 20 product files are new."""
        run = self.start_setup()
        run.install()
        # Every product file is moved aside before the archive is written:
        # once it is, those back in place are new.
        archive = self.install_directory / "Setup.zip"
        size = ARCHIVE.stat().st_size
        poll_until(lambda: archive.exists() and archive.stat().st_size == size,
                   lambda done: done or not run.program.running(), timeout=120, interval=0.01,
                   what="the archive file written")
        def unpacked():
            return sum((self.install_directory / name).exists() for name in self.product_files)
        poll_until(unpacked, lambda count: count >= 20 or not run.program.running(),
                   timeout=120, interval=0.01, what="files unpacked")
        run.program.signal(signal.SIGKILL)
        run.program.wait()
        run.window.wait_gone()
        self.assertLess(unpacked(), len(self.product_files), "killed after the unpacking")
        self.assertTrue((self.install_directory / UNDO_FOLDER / "journal").exists())

    def test_a_setup_killed_while_unpacking_is_finished_by_the_next_run(self):
        older = self.fresh_older_install()
        self.kill_while_unpacking()
        self.assertGreater(len(self.aside_copies()), 0)
        self.install_again_to_the_end(older)

    def test_a_setup_killed_while_unpacking_is_undone_by_a_next_run_that_fails_or_only_closes(self):
        created = self.product_files[:10]  # unpacked first: files the killed run creates
        for how in ("opened and closed", "install fails"):
            with self.subTest(how):
                older = self.fresh_older_install(leave_out=created)
                self.kill_while_unpacking()
                self.assertTrue(all((self.install_directory / name).exists() for name in created),
                                "the killed run made none of its own files")
                run = self.start_setup()  # puts the older install back as it starts
                if how == "install fails":
                    holder = hold_open(self, self.install_directory / "Bin" / "Kelvoro.exe")
                    run.install()
                    message = run.message()
                    self.assertIsNotNone(message, "no message box")
                    self.assertEqual(message.splitlines()[0], REPLACE_FAILED, message)
                    self.assertIn(NOTHING_CHANGED, message)
                    run.dismiss_message()
                run.close()
                self.assertEqual(run.wait_exit(), 0)
                if how == "install fails":
                    holder.kill()
                self.assertEqual(tree_snapshot(self.install_directory), older)


if __name__ == "__main__":
    wine_harness.main()
