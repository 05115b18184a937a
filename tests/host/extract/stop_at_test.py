"""setupkit extract's command line: --stop-at stops after the K-th entry
with result 1 and no final notification; an empty destination is refused
with -1; a failed run says on standard error where and why; bad usage
exits 64.

usage: stop_at_test.py SETUPKIT
"""
import subprocess
import tempfile
import unittest
import zipfile
from pathlib import Path

import case_report
from setupkit_runs import setupkit_program

SETUPKIT = setupkit_program()
NAMES = ["one.txt", "two.txt", "three.txt", "four.txt"]


class ExtractCommandLine(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.root = Path(self.scratch.name)
        self.archive = self.root / "four.zip"
        with zipfile.ZipFile(self.archive, "w", zipfile.ZIP_DEFLATED) as archive:
            for name in NAMES:
                archive.writestr(name, name * 100)
        self.destination = self.root / "out"

    def tearDown(self):
        self.scratch.cleanup()

    def extract(self, *args):
        done = subprocess.run([SETUPKIT, "extract", *args], capture_output=True,
                              text=True, check=False)
        return done.returncode, done.stdout.splitlines()

    def test_stop_at_second_notification_keeps_two_entries(self):
        code, lines = self.extract("--stop-at", "2", str(self.archive), f"{self.destination}/")
        self.assertEqual((code, lines), (0, ["progress 0", "progress 25", "result 1"]))
        self.assertEqual(sorted(p.name for p in self.destination.iterdir()),
                         sorted(NAMES[:2]))

    def test_without_stop_every_entry_and_the_final_notification(self):
        code, lines = self.extract(str(self.archive), f"{self.destination}/")
        self.assertEqual(code, 0)
        self.assertEqual(lines, ["progress 0", "progress 25", "progress 50", "progress 75",
                                 "progress 100", "result 1"])
        self.assertEqual(len(list(self.destination.iterdir())), len(NAMES))

    def test_empty_destination_is_refused(self):
        self.assertEqual(self.extract(str(self.archive), ""), (2, ["result -1"]))

    def test_a_failed_run_names_the_entry_and_the_reason_on_standard_error(self):
        damaged = self.root / "damaged.zip"
        data = bytearray(self.archive.read_bytes())
        second = data.index(b"PK\x03\x04", 4)
        data[second + 14] ^= 0xFF  # the CRC-32 of entry 1's local header
        damaged.write_bytes(bytes(data))
        cases = [
            ("file then a directory of its name", [("f", "f"), ("f/", "")], 0,
             'entry 1 "f/": refused: to Windows it names the same file or folder as entry "f"'
             ' (letter case, trailing dots and spaces aside)'),
            ("two names by case", [("Read.me", "a"), ("READ.ME", "b")], 0,
             'entry 1 "READ.ME": refused: to Windows it names the same file or folder as entry'
             ' "Read.me" (letter case, trailing dots and spaces aside)'),
            ("a trailing dot", [("ok.txt", "ok"), ("readme.txt.", "x")], 0,
             'entry 1 "readme.txt.": refused: a part of the name ends with a dot or a space,'
             ' which Windows drops'),
            ("the setup's archive file", [("setup.ZIP", "x")], 0,
             'entry 0 "setup.ZIP": refused: the name is the setup\'s own archive file, Setup.zip,'
             ' at the root'),
            ("climbing name", [("ok.txt", "ok"), ("../x.txt", "x")], 0,
             'entry 1 "../x.txt": refused: the name climbs out of the destination'
             ' (a ".." component)'),
            ("device name", [("aux.txt", "x")], 0,
             'entry 0 "aux.txt": refused: the name holds a Windows device name'
             ' (CON, NUL, COM1, ...)'),
            ("damaged entry", damaged, 0, "entry 1: its record cannot be read: ARC_ENTRY_CORRUPT"),
            ("no archive file", self.root / "absent.zip", -1,
             "{archive}: nothing exists there"),
            ("good archive", self.archive, 1, None),
        ]
        for label, content, result, line in cases:
            with self.subTest(label):
                if isinstance(content, Path):
                    archive = content
                else:
                    archive = self.root / f"{label}.zip"
                    with zipfile.ZipFile(archive, "w") as made:
                        for name, text in content:
                            made.writestr(name, text)
                destination = self.root / f"out-{label}"
                done = subprocess.run([SETUPKIT, "extract", str(archive), str(destination)],
                                      capture_output=True, text=True, check=False)
                self.assertEqual(done.stdout.splitlines()[-1], f"result {result}")
                expected = "" if line is None else "setupkit extract: " + line.format(
                    archive=str(archive).replace("/", "\\"),
                    dest=str(destination).replace("/", "\\")) + "\n"
                self.assertEqual(done.stderr, expected)

    def test_a_link_below_the_destination_is_named_and_never_followed(self):
        elsewhere = self.root / "elsewhere"
        elsewhere.mkdir()
        self.destination.mkdir()
        (self.destination / "a").symlink_to(elsewhere, target_is_directory=True)
        archive = self.root / "linked.zip"
        with zipfile.ZipFile(archive, "w") as made:
            made.writestr("a/x.txt", "x")
        done = subprocess.run([SETUPKIT, "extract", str(archive), str(self.destination)],
                              capture_output=True, text=True, check=False)
        self.assertEqual(done.stdout.splitlines()[-1], "result 0")
        link = str(self.destination).replace("/", "\\") + "\\a"
        self.assertEqual(done.stderr, f'setupkit extract: entry 0 "a/x.txt": refused: {link} is a '
                                      'link to another place (a junction or symbolic link), never '
                                      'written through\n')
        self.assertEqual(list(elsewhere.iterdir()), [])

    def test_bad_usage(self):
        for args in (["--stop-at"], ["--stop-at", "x", "a.zip", "d"], ["only-one"]):
            with self.subTest(args=args):
                code, _ = self.extract(*args)
                self.assertEqual(code, 64)


if __name__ == "__main__":
    case_report.main()
