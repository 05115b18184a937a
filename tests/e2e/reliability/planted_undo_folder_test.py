#!/usr/bin/python3
"""An undo folder planted in the install directory by somebody else (a
drive root's folders are writable by every user), around files outside it
that the elevated setup must never touch: D:\\victim.txt, D:\\outside\\victim.txt
and the name D:\\planted.dll.

Each hostile folder (a journal that climbs with "..", one with forward
slashes, a done list that climbs, a good entry before a bad one) is found
when the setup starts and again when the install begins: the setup uses
none of it, shows its own message naming the folder and saying it may be
deleted, and the victims stay byte for byte, with nothing made beside
them. A journal that this setup could have written (a replaced file and
files and a folder it created) is still put back, by a run that is only
opened and closed.
"""
import shutil

import wine_harness
from setup_run import PREFERRED, UNDO_FOLDER, SetupRun, tree_snapshot
from window_texts import window_text
from wine_harness import E2ETest

UNTRUSTED = window_text("untrustedUndoFolderText")
MAY_BE_DELETED = window_text("untrustedUndoFolderHintText")
PLANTED = b"planted bytes"


def journal(replaced=(), created=(), directories=()) -> bytes:
    """The undo journal's bytes: each name and a NUL, an empty name after
    the replaced and after the created files."""
    def names(part):
        return b"".join(name.encode("gbk") + b"\0" for name in part)
    return names(replaced) + b"\0" + names(created) + b"\0" + names(directories)


class PlantedUndoFolderTest(E2ETest):
    def setUp(self):
        super().setUp()
        self.session.unmap_drive("d")
        self.drive = self.scratch_folder("brisolan-d.")
        self.install_directory = self.drive / "Brisolan"

    def start_setup(self) -> SetupRun:
        self._drives.append("d")  # unmapped when the test ends
        run = SetupRun.start(self.session, self.drive, starter=self.start)
        self.assertEqual(run.install_directory(), PREFERRED)
        return run

    def outside(self) -> dict[str, tuple]:
        """What D: holds outside the install directory."""
        return {name: seen for name, seen in tree_snapshot(self.drive).items()
                if not name.startswith("Brisolan")}

    def plant(self, list_name: str, contents: bytes, copies: int = 2) -> None:
        shutil.rmtree(self.install_directory, ignore_errors=True)
        undo = self.install_directory / UNDO_FOLDER
        undo.mkdir(parents=True)
        (self.install_directory / "a.txt").write_bytes(b"the installed a")
        (undo / list_name).write_bytes(contents)
        for number in range(1, copies + 1):
            (undo / str(number)).write_bytes(PLANTED)

    def test_a_planted_undo_folder_is_not_used_and_the_files_outside_stay(self):
        (self.drive / "victim.txt").write_bytes(b"the system's own file")
        (self.drive / "outside").mkdir()
        (self.drive / "outside" / "victim.txt").write_bytes(b"another of the system's files")
        hostile = {
            "climbing journal": ("journal", journal(["..\\victim.txt", "..\\planted.dll"])),
            "forward slashes": ("journal", journal(["Bin/../../outside/victim.txt"])),
            "a created file outside": ("journal", journal(["a.txt"], ["..\\victim.txt"])),
            "climbing done list": ("done", journal(["..\\victim.txt"])),
            "a good entry first": ("journal", journal(["a.txt", "..\\outside\\victim.txt"])),
        }
        for label, (list_name, contents) in hostile.items():
            with self.subTest(label):
                self.plant(list_name, contents)
                outside = self.outside()
                planted = tree_snapshot(self.install_directory)
                run = self.start_setup()
                run.install()
                message = run.message()
                self.assertIsNotNone(message, "no message box")
                lines = message.splitlines()
                self.assertEqual(lines[0], UNTRUSTED, message)
                self.assertIn(PREFERRED + "\\" + UNDO_FOLDER, lines, message)
                self.assertIn(MAY_BE_DELETED, lines, message)
                self.screenshot(label.replace(" ", "-"))
                run.dismiss_message()
                self.assertEqual(run.controls().screen, "choose-location")
                run.close()
                self.assertEqual(run.wait_exit(), 0)
                self.assertEqual(self.outside(), outside)
                self.assertFalse((self.drive / "planted.dll").exists())
                self.assertEqual(tree_snapshot(self.install_directory), planted)

    def test_a_journal_this_setup_could_have_written_is_put_back_by_opening_and_closing(self):
        self.plant("journal", journal(["a.txt"], ["Setup.zip", "new.txt", "Fresh\\c.txt"], ["Fresh"]),
                   copies=1)
        (self.install_directory / "a.txt").write_bytes(b"half of the ended install's a")
        (self.install_directory / "Setup.zip").write_bytes(b"the ended install's archive")
        (self.install_directory / "new.txt").write_bytes(b"only the ended install had this")
        (self.install_directory / "Fresh").mkdir()
        (self.install_directory / "Fresh" / "c.txt").write_bytes(b"the ended install's c")
        run = self.start_setup()
        run.close()
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(sorted(p.name for p in self.install_directory.iterdir()), ["a.txt"])
        self.assertEqual((self.install_directory / "a.txt").read_bytes(), PLANTED)


if __name__ == "__main__":
    wine_harness.main()
