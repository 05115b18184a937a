#!/usr/bin/python3
"""The real BrisolanSetup.exe under Wine on disks that fail it during the
install, where the free-space check before the write cannot see it coming:

- the disk fills while the archive file is written (D:\\Brisolan\\Setup.zip
  is a link onto a 16 MiB file system);
- the disk fills while the archive is unpacked (the product's largest
  file, 27 MB in the sample, is a link onto a 16 MiB file system: Wine shows a link to a
  file as no link, while a file system mounted in a folder, like a linked
  folder, is a reparse point that the setup never writes through), into an
  empty folder and over an older install of the product;
- the archive file, or a file of the older install, is held open by another
  program without delete sharing, so it cannot be moved aside.

Each run must show one message naming the step and the path with the
system's reason and saying that nothing was changed, leave the install
directory as it was (the older install's files back byte for byte with
their times and read-only bits, no archive file that this run wrote, no
undo folder), come back to the choose-location screen with an empty bar, and
end with code 0 from the close button. The small file systems are tmpfs
mounts (root's right to mount).
"""
import os
import shutil
from pathlib import Path

import wine_harness
from setup_run import (NOTHING_CHANGED, PREFERRED, REPLACE_FAILED, SetupRun, SmallDrive,
                       hold_open, make_older_install, product_entries, tree_snapshot)
from window_texts import window_text
from wine_harness import E2ETest

WRITE_FAILED = window_text("writeFailedText")  # the messages' first lines
UNPACK_FAILED = window_text("unpackFailedText")
SMALL = 16 << 20
ARCHIVE = Path(os.environ.get("BRISOLAN_PRODUCT_ARCHIVE", "build/win32/maker/sample-product.zip"))


class FailingDiskInstallTest(E2ETest):
    def setUp(self):
        super().setUp()
        if reason := SmallDrive.unavailable():
            self.skipTest(reason)
        self.session.unmap_drive("d")
        (self.session.desktop() / "Brisolan.lnk").unlink(missing_ok=True)
        # D: is a folder on the build's own disk, with room for the product.
        self.drive = self.scratch_folder("brisolan-d.")
        self.install_directory = self.drive / "Brisolan"
        self.install_directory.mkdir()

    def start_setup(self) -> SetupRun:
        self._drives.append("d")  # unmapped when the test ends
        run = SetupRun.start(self.session, self.drive, starter=self.start)
        self.assertEqual(run.install_directory(), PREFERRED)
        return run

    def assert_reported_and_back(self, run: SetupRun, first_line: str,
                                 path: str = PREFERRED + "\\Setup.zip") -> list[str]:
        message = run.message()
        self.assertIsNotNone(message, "no message box")
        lines = message.splitlines()
        self.assertEqual(lines[0], first_line, message)
        self.assertIn(path, lines, message)
        self.assertTrue(len(lines) > 2 and lines[2].strip(), f"no reason given: {message}")
        self.assertIn(NOTHING_CHANGED, lines, message)
        self.screenshot("message")
        controls = run.controls()
        self.assertEqual(controls.screen, "choose-location")
        self.assertEqual(controls.bar_width, 0)
        run.dismiss_message()
        run.close()
        self.assertEqual(run.wait_exit(), 0)
        self.assertFalse((self.session.desktop() / "Brisolan.lnk").exists())
        return lines

    def test_a_disk_that_fills_during_the_archive_write_is_reported(self):
        small = SmallDrive(SMALL)
        self.addCleanup(small.close)
        archive = self.install_directory / "Setup.zip"
        os.symlink(small.folder / "Setup.zip", archive)
        run = self.start_setup()
        run.install()
        self.assert_reported_and_back(run, WRITE_FAILED)
        # Wine's DeleteFileA removes a link's target and leaves the link
        # (Windows removes the link): either way no archive bytes are left.
        self.assertFalse(archive.exists(), "the archive file this run wrote stays")
        self.assertFalse((small.folder / "Setup.zip").exists())
        self.assertEqual([p.name for p in self.install_directory.iterdir() if p != archive], [],
                         "unpacked although the write failed")

    def largest_on_a_small_disk(self) -> tuple[str, SmallDrive]:
        """The product's largest file made a link onto a 16 MiB file system."""
        small = SmallDrive(SMALL)
        self.addCleanup(small.close)
        name, info = max((entry for entry in product_entries(ARCHIVE) if not entry[1].is_dir()),
                         key=lambda entry: entry[1].file_size)
        self.assertGreater(info.file_size, SMALL, f"{name} fits on the small disk")
        largest = self.install_directory / name
        largest.parent.mkdir(parents=True, exist_ok=True)
        os.symlink(small.folder / largest.name, largest)
        return name, small

    def test_a_disk_that_fills_during_the_unpacking_is_reported(self):
        """Into an empty folder, then over an older install (every other
        product file there with older bytes, a file of the user's)."""
        for older in (False, True):
            with self.subTest("over an older install" if older else "into an empty folder"):
                shutil.rmtree(self.install_directory)
                self.install_directory.mkdir()
                name, small = self.largest_on_a_small_disk()
                if older:
                    make_older_install(self.install_directory, ARCHIVE, leave_out={name})
                before = tree_snapshot(self.install_directory, leave_out={name})
                run = self.start_setup()
                run.install()
                self.assert_reported_and_back(run, UNPACK_FAILED)
                # The link is the test's device: what the setup wrote through
                # it was deleted (under Wine that removes the link's target).
                self.assertEqual(tree_snapshot(self.install_directory, leave_out={name}), before)
                self.assertEqual([p.name for p in small.folder.iterdir()], [],
                                 "the unpacked part of the largest file stays")

    def test_an_archive_file_held_open_by_another_program_is_reported(self):
        archive = self.install_directory / "Setup.zip"
        earlier = b"an earlier archive, open in another program"
        archive.write_bytes(earlier)
        hold_open(self, archive)
        run = self.start_setup()
        run.install()
        self.assert_reported_and_back(run, REPLACE_FAILED)
        self.assertEqual(archive.read_bytes(), earlier,
                         "a file this run did not write was changed or deleted")

    def test_a_file_of_the_older_install_held_open_is_reported_with_nothing_changed(self):
        make_older_install(self.install_directory, ARCHIVE)
        program = self.install_directory / "Bin" / "Kelvoro.exe"
        before = tree_snapshot(self.install_directory)
        hold_open(self, program)
        run = self.start_setup()
        run.install()
        self.assert_reported_and_back(run, REPLACE_FAILED, PREFERRED + "\\Bin\\Kelvoro.exe")
        self.assertEqual(tree_snapshot(self.install_directory), before)


if __name__ == "__main__":
    wine_harness.main()
