#!/usr/bin/python3
"""Removal and upgrade in place, end to end under Wine: a product built with
`uninstall = true` installs version 1, whose uninstall entry shows every
value in the registry's 32-bit view and in Wine's list of installed
programs; version 2 (one file dropped, one added) proposes the installed
folder and installs over it, the dropped file gone and a user's files
kept; version 1 over version 2 asks first; the uninstaller asks before it
removes (cancelled: exit 1, nothing changed); the QuietUninstallString
removes everything the two installs wrote (its copy in the temporary
folder too) and nothing else, and the entry leaves the list; while the
program runs, the removal ends with code 2 and the entry stays.

usage: removal_test.py SETUPKIT
"""
import re
import shutil
import subprocess
import sys
from pathlib import Path

import case_report
from setup_run import SetupRun
from wine_harness import E2ETest, poll_until
from window_report import read_report
from window_texts import message_title

SETUPKIT = sys.argv[1]
del sys.argv[1:2]

NAME = "Atlas"
ID = "AtlasWorks.Atlas"
KEY = f"HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{ID}"
FOLDER = f"C:\\Program Files (x86)\\{NAME}"
QUESTION_TITLE = message_title(NAME)


def product_file(version: str) -> str:
    return f"""name = "{NAME}"
program = "Bin\\\\Kelvoro.exe"
version = "{version}"
company = "Atlas Works"
uninstall = true
id = "{ID}"
about_url = "https://atlas.example/about"
"""


class RemovalTest(E2ETest):
    def setUp(self):
        super().setUp()
        self.folder = self.scratch_folder("brisolan-removal.")
        self.installed = self.session.unix_path(FOLDER)
        shutil.rmtree(self.installed, ignore_errors=True)
        self.session.run("reg", "delete", KEY, "/reg:32", "/f")
        (self.session.desktop() / f"{NAME}.lnk").unlink(missing_ok=True)

    def tearDown(self):
        for process in self.session.processes("Kelvoro.exe"):
            process.kill()
        super().tearDown()

    def setup_program(self, version: str, files: dict[str, bytes]) -> Path:
        product = self.folder / f"product-{version}"
        (product / "Bin").mkdir(parents=True)
        shutil.copy(self.session.bin / "Kelvoro.exe", product / "Bin" / "Kelvoro.exe")
        for name, data in files.items():
            (product / name).parent.mkdir(parents=True, exist_ok=True)
            (product / name).write_bytes(data)
        toml = self.folder / f"atlas-{version}.toml"
        toml.write_text(product_file(version), encoding="utf-8")
        program = self.folder / version / "BrisolanSetup.exe"
        program.parent.mkdir()
        done = subprocess.run([SETUPKIT, "build", "--product", toml, "--stub",
                               self.session.bin / "BrisolanSetup-stub.exe", product, "-o", program],
                              capture_output=True)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        return program

    def install(self, program: Path, drive=None) -> None:
        """Installs PROGRAM into the folder it proposes, which must be FOLDER."""
        run = SetupRun.start(self.session, drive, starter=self.start, program=program)
        self.assertEqual(run.install_directory(), FOLDER, "the proposed folder")
        self.assertEqual(run.install_and_end_product(), 0)

    def entry(self) -> dict[str, tuple[str, str]]:
        """The uninstall entry's values in the 32-bit view: name -> (type, data)."""
        result = self.session.run("reg", "query", KEY, "/reg:32")
        if result.code != 0:
            return {}
        text = result.stdout.decode("gbk", "replace")
        print(text.strip(), flush=True)
        values = {}
        for line in text.splitlines():
            match = re.match(r"\s+(\S+)\s+(REG_\w+)\s*(.*)$", line)
            if match:
                values[match.group(1)] = (match.group(2), match.group(3).strip())
        return values

    def listed(self) -> bool:
        result = self.session.run("uninstaller", "--list")
        return NAME in result.stdout.decode("gbk", "replace")

    def wait_for_the_copy(self) -> None:
        """Waits until the uninstaller's copy in the temporary folder has ended."""
        poll_until(lambda: self.session.processes(), lambda running: not any(
            p.program.lower().startswith("uninstall") for p in running), timeout=60,
            what="the uninstaller's copy ended")

    def tree(self) -> set[str]:
        return {path.relative_to(self.installed).as_posix() + ("/" if path.is_dir() else "")
                for path in self.installed.rglob("*")}

    def test_install_upgrade_and_remove(self):
        shared = {"readme.txt": b"Atlas\r\n", "Data/a.txt": b"a"}
        first = self.setup_program("1.0.0.1", {**shared, "old.txt": b"only in 1"})
        second = self.setup_program("2.0.0.0", {**shared, "new.txt": b"only in 2"})

        self.install(first)
        values = self.entry()
        uninstaller = f"\"{FOLDER}\\Uninstall.exe\""
        expected = {
            "DisplayName": ("REG_SZ", NAME),
            "DisplayVersion": ("REG_SZ", "1.0.0.1"),
            "Publisher": ("REG_SZ", "Atlas Works"),
            "DisplayIcon": ("REG_SZ", f"{FOLDER}\\Bin\\Kelvoro.exe"),
            "InstallLocation": ("REG_SZ", f"{FOLDER}\\"),
            "UninstallString": ("REG_SZ", uninstaller),
            "QuietUninstallString": ("REG_SZ", uninstaller + " /S"),
            "NoModify": ("REG_DWORD", "0x1"),
            "NoRepair": ("REG_DWORD", "0x1"),
            "URLInfoAbout": ("REG_SZ", "https://atlas.example/about"),
        }
        for name, value in expected.items():
            self.assertEqual(values.get(name), value, name)
        self.assertRegex(values["InstallDate"][1], r"^20\d{6}$")
        self.assertEqual(values["EstimatedSize"][0], "REG_DWORD")
        self.assertGreater(int(values["EstimatedSize"][1], 16), 0)
        self.assertTrue(self.listed(), "uninstaller --list does not list the product")
        installed_first = self.tree()
        self.assertTrue({"old.txt", "Uninstall.exe", "Uninstall.dat"} <= installed_first, installed_first)
        self.assertLess((self.installed / "Uninstall.exe").stat().st_size, 4 * 1024 * 1024,
                        "the uninstaller carries the product")

        # A user's files, beside the product's and among them.
        (self.installed / "mine.txt").write_bytes(b"the user's")
        (self.installed / "Data" / "mine.txt").write_bytes(b"the user's too")

        # Version 2 with D: there: the installed folder is proposed, not D:\Atlas.
        drive = self.folder / "d"
        drive.mkdir()
        self.map_drive("d", drive)
        self.install(second, drive)
        after = self.tree()
        self.assertNotIn("old.txt", after)
        self.assertIn("new.txt", after)
        self.assertEqual((self.installed / "mine.txt").read_bytes(), b"the user's")
        self.assertEqual((self.installed / "Data" / "mine.txt").read_bytes(), b"the user's too")
        self.assertEqual(self.entry()["DisplayVersion"], ("REG_SZ", "2.0.0.0"))

        # Version 1 over version 2 asks first; No leaves everything as it was.
        run = SetupRun.start(self.session, drive, starter=self.start, program=first)
        run.install()
        question = run.message(timeout=60, title=QUESTION_TITLE)
        self.assertIsNotNone(question, "no question before an older version goes over a newer one")
        self.assertIn("2.0.0.0", question)
        self.assertIn("1.0.0.1", question)
        (box,) = self.session.windows_titled(QUESTION_TITLE)
        self.session.xdotool("key", "--window", box.id, "n")
        box.wait_gone()
        self.assertTrue(run.program.running(), "No ended the setup")
        self.session.xdotool("key", "--window", run.window.id, "Escape")
        self.assertEqual(run.wait_exit(), 0)
        self.assertEqual(self.tree(), after)
        self.assertEqual(self.entry()["DisplayVersion"], ("REG_SZ", "2.0.0.0"))

        # The uninstaller asks; closing its window removes nothing.
        asking = self.start(self.installed / "Uninstall.exe")
        (window,) = self.session.find_windows_of("Uninstall.exe")
        shown = poll_until(lambda: read_report(self.session), lambda seen: seen is not None, timeout=15)
        self.assertIn(NAME, shown.caption("hintLabel"))
        self.assertEqual(shown.caption("pathLabel"), FOLDER)
        self.assertEqual(shown.caption("browseButton"), "卸载")
        self.session.xdotool("key", "--window", window.id, "Escape")
        self.assertEqual(asking.wait(30), 1)
        self.assertEqual(self.tree(), after)

        # While the program runs, it cannot go: exit code 2, what could go is
        # gone, and the uninstaller, its record and the entry stay for a retry.
        self.start(self.installed / "Bin" / "Kelvoro.exe")
        poll_until(lambda: self.session.processes("Kelvoro.exe"), bool, timeout=30, what="the program runs")
        self.assertEqual(self.session.run(self.installed / "Uninstall.exe", "/S", timeout=120).code, 2)
        self.wait_for_the_copy()
        left = self.tree()
        self.assertTrue({"Bin/Kelvoro.exe", "Uninstall.exe", "Uninstall.dat", "mine.txt"} <= left, left)
        self.assertNotIn("readme.txt", left)
        self.assertEqual(self.entry()["DisplayVersion"], ("REG_SZ", "2.0.0.0"))
        for process in self.session.processes("Kelvoro.exe"):
            process.kill()
        poll_until(lambda: self.session.processes("Kelvoro.exe"), lambda left: not left, timeout=30)

        # The quiet removal: what the installs wrote goes, the user's files stay.
        quiet = values["QuietUninstallString"][1]
        self.assertEqual(quiet, uninstaller + " /S")
        done = self.session.run(self.installed / "Uninstall.exe", "/S", timeout=120)
        self.assertEqual(done.code, 0, done.stderr.decode("gbk", "replace"))
        self.wait_for_the_copy()
        poll_until(lambda: (self.installed / "Uninstall.exe").exists(), lambda there: not there,
                   timeout=30, what="Uninstall.exe removed")
        self.assertEqual(self.tree(), {"mine.txt", "Data/", "Data/mine.txt"})
        self.assertFalse((self.session.desktop() / f"{NAME}.lnk").exists(), "the shortcut stays")
        self.assertEqual(self.entry(), {})
        self.assertFalse(self.listed(), "uninstaller --list still lists the product")
        temporary = self.session.unix_path(self.session.run(
            "cmd", "/c", "echo %TEMP%").stdout.decode().strip())
        self.assertEqual(sorted(p.name for p in temporary.glob("Uninstall-*.exe")), [],
                         "the uninstaller's copy stays in the temporary folder")


if __name__ == "__main__":
    case_report.main()
