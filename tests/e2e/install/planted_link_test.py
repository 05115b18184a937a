#!/usr/bin/python3
"""The elevated setup never writes through a link that somebody planted
before it ran: an install directory that is a link, a link one level up, a
Setup.zip that is a link, and a folder inside the install directory that is
a link (into an empty install directory and over an older install, whose
files come back as they were). Each run shows one message naming the link,
comes back to the choose-location screen, and leaves the place the link
points to as it was (walked and compared). Under Wine a Unix symbolic link to a directory is a
reparse point (attributes 0x410); one to a file shows as a plain file."""
import os
import shutil
from pathlib import Path

import wine_harness
from install_test import ARCHIVE, InstallCase
from setup_run import (FALLBACK, NOTHING_CHANGED, PREFERRED, make_older_install, product_entries,
                       tree_snapshot)
from window_texts import window_text

LINK = window_text("linkText")  # the message's first line
REPARSE_POINT = 0x400
snapshot = tree_snapshot


class PlantedLinkTest(InstallCase):
    def setUp(self):
        super().setUp()
        self.places = self.scratch_folder("brisolan-links-")
        self.drive = self.places / "drive"  # mapped as D:
        self.drive.mkdir()

    def elsewhere(self, name: str) -> Path:
        """A folder nobody chose, with something in it to keep."""
        folder = self.places / name
        (folder / "kept").mkdir(parents=True)
        (folder / "kept" / "notes.txt").write_text("not the setup's\n")
        (folder / "Setup.zip").write_bytes(b"not an archive")
        return folder

    def test_a_linked_install_directory_is_refused(self):
        target = self.elsewhere("target")
        before = snapshot(target)
        (self.drive / "Brisolan").symlink_to(target, target_is_directory=True)
        run = self.start_setup(self.drive)
        self.assertEqual(run.install_directory(), PREFERRED)
        run.install()
        message = self.assert_reported_and_back(run, LINK, PREFERRED)
        # choose the real folder through the folder dialog
        self.assertIn(window_text("browseCaption"), message)
        self.assertEqual(snapshot(target), before)
        self.assertEqual(sorted(p.name for p in self.drive.iterdir()), ["Brisolan"])

    def test_a_link_one_level_up_is_refused(self):
        # The fallback's parent, C:\Program Files (x86), is made a link to a
        # folder that holds a Brisolan folder; the real one is put back after.
        parent = self.session.unix_path(FALLBACK).parent
        real = parent.with_name(parent.name + ".real")
        parent.rename(real)

        def put_back():
            if parent.is_symlink():
                parent.unlink()
            real.rename(parent)
        self.addCleanup(put_back)
        target = self.elsewhere("target")
        (target / "Brisolan").mkdir()
        before = snapshot(target)
        parent.symlink_to(target, target_is_directory=True)
        run = self.start_setup()
        self.assertEqual(run.install_directory(), FALLBACK)
        run.install()
        self.assert_reported_and_back(run, LINK, "C:\\Program Files (x86)")
        self.assertEqual(snapshot(target), before)

    def test_a_linked_archive_file_is_refused(self):
        """Setup.zip linked to a folder elsewhere, then to a file elsewhere."""
        for kind in ("folder", "file"):
            with self.subTest(kind):
                target = self.elsewhere("target-" + kind)
                before = snapshot(target)
                install = self.drive / "Brisolan"
                shutil.rmtree(install, ignore_errors=True)
                install.mkdir()
                linked = target / "kept" if kind == "folder" else target / "Setup.zip"
                (install / "Setup.zip").symlink_to(linked, target_is_directory=kind == "folder")
                if kind == "file" and not self.reported_as_link(PREFERRED + "\\Setup.zip"):
                    # Wine 8 shows a symbolic link to a file as the file itself
                    # (attributes 0x20), so nothing can tell the setup; Windows
                    # marks a file link as a reparse point like a folder link.
                    self.skipTest("Wine reports a symbolic link to a file as a plain file")
                run = self.start_setup(self.drive)
                run.install()
                self.assert_reported_and_back(run, LINK, PREFERRED + "\\Setup.zip")
                self.assertEqual(snapshot(target), before)
                self.assertTrue((install / "Setup.zip").is_symlink())
                self.assertEqual([p.name for p in install.iterdir()], ["Setup.zip"])

    def test_a_linked_folder_inside_the_install_directory_is_not_written_through(self):
        """A folder of the product inside D:\\Brisolan links elsewhere: the
        product's first folder (Data), into an empty install directory,
        then its last folder over an older install, where every file the
        unpacking replaced before it met the link comes back. The unpacking
        stops at that entry and the message names the link."""
        folders = [name for name, info in product_entries(ARCHIVE) if info.is_dir()]
        for linked, older in (("Data", False), (folders[-1], True)):
            with self.subTest(linked=linked, older=older):
                target = self.elsewhere("target-" + linked.replace("/", "-"))
                before_target = snapshot(target)
                install = self.drive / "Brisolan"
                shutil.rmtree(install, ignore_errors=True)
                install.mkdir()
                (install / linked).parent.mkdir(parents=True, exist_ok=True)
                (install / linked).symlink_to(target, target_is_directory=True)
                if older:
                    inside = {name for name, _ in product_entries(ARCHIVE)
                              if name == linked or name.startswith(linked + "/")}
                    make_older_install(install, ARCHIVE, leave_out=inside)
                before = snapshot(install)
                run = self.start_setup(self.drive)
                run.install()
                message = self.assert_reported_and_back(
                    run, LINK, PREFERRED + "\\" + linked.replace("/", "\\"))
                self.assertIn(NOTHING_CHANGED, message.splitlines())
                self.assertEqual(snapshot(target), before_target)
                self.assertEqual(snapshot(install), before)

    def reported_as_link(self, path: str) -> bool:
        """Whether Windows programs here see PATH as a reparse point."""
        parent = path.rsplit("\\", 1)[0]
        report = self.session.run(self.session.bin / "install_report.exe", "attributes", parent)
        for line in report.stdout.decode("gbk").splitlines():
            attributes, name = line.split(" ", 1)
            if name == path:
                return int(attributes.split("=")[1], 16) & REPARSE_POINT != 0
        self.fail(f"{path} not listed: {report.stdout!r}")


if __name__ == "__main__":
    wine_harness.main()
