#!/usr/bin/python3
"""setupkit list and cat read archives written by other ZIP tools: every
entry is listed with its size and time, every file's bytes come back whole
through each source kind and through memory pieces, and bad input gives the
documented lines and exit codes."""
import calendar
import os
import random
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile
from pathlib import Path

import case_report
from peer_archives import PACKERS

SETUPKIT = sys.argv[1] if len(sys.argv) > 1 else "setupkit"
# Whole seconds, even (DOS times count in 2 s), in UTC.
STAMP = calendar.timegm((2020, 1, 2, 3, 4, 6))
STAMP_TEXT = "2020-01-02 03:04:06"
FILES = {
    "docs/readme.txt": b"Read me.\r\nSecond line.\n",
    "docs/empty.txt": b"",
    "bin/data.bin": random.Random(7).randbytes(200_000),
    "big.txt": b"".join(b"line %d of a compressible text\n" % i for i in range(40_000)),
    "a/b/c/deep name.txt": b"deep",
}
ENV = dict(os.environ, TZ="UTC", LC_ALL="C")


def setupkit(*words, stdout=subprocess.PIPE):
    return subprocess.run([SETUPKIT, *words], stdout=stdout, stderr=subprocess.PIPE, env=ENV,
                          timeout=60)


def make_tree(root: Path) -> None:
    for name, data in FILES.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
    for path in sorted(root.rglob("*"), reverse=True):
        os.utime(path, (STAMP, STAMP))
    os.utime(root, (STAMP, STAMP))


def parse_list(text: str):
    """(count, [(index, attributes, size, compressed, mtime, atime, ctime, name)], end)."""
    lines = text.split("\n")
    assert lines[-1] == "", "the listing ends with a newline"
    lines = lines[:-1]
    assert lines[0].startswith("entries "), lines[0]
    count = int(lines[0].split(" ")[1])
    entries = [line.split("\t") for line in lines[1:-1]]
    for fields in entries:
        assert len(fields) == 8, fields
    return count, entries, lines[-1]


class PeerArchives(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = Path(tempfile.mkdtemp(prefix="setupkit-peers-"))
        cls.tree = cls.work / "tree"
        cls.tree.mkdir()
        make_tree(cls.tree)
        cls.archives = {}
        for name, pack in PACKERS.items():
            archive = cls.work / f"{name}.zip"
            pack(cls.tree, archive)
            cls.archives[name] = archive

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def listing(self, archive: Path, source="name"):
        run = setupkit("list", "--source", source, str(archive))
        self.assertEqual(run.returncode, 0, run.stdout.decode() + run.stderr.decode())
        return parse_list(run.stdout.decode("latin-1"))

    def test_list_shows_every_entry_with_size_time_and_kind(self):
        for writer, archive in self.archives.items():
            with self.subTest(writer=writer):
                count, entries, end = self.listing(archive)
                self.assertEqual(end, "end ARC_BAD_ARGUMENT")
                self.assertEqual(count, len(entries))
                self.assertEqual([int(e[0]) for e in entries], list(range(count)))
                files = {e[7]: e for e in entries if not int(e[1], 16) & 0x10}
                self.assertEqual(set(files), set(FILES), writer)
                for name, fields in files.items():
                    self.assertEqual(int(fields[2]), len(FILES[name]), name)
                    self.assertRegex(fields[1], r"^0x[0-9A-F]{2,}$")
                    self.assertEqual(int(fields[1], 16) & 0x80, 0x80)
                    self.assertEqual(fields[4], STAMP_TEXT, f"{writer} {name} modification")
                for fields in entries:
                    if int(fields[1], 16) & 0x10:
                        self.assertTrue(fields[7].endswith("/"), fields)

    def test_every_source_kind_lists_the_same(self):
        for writer, archive in self.archives.items():
            with self.subTest(writer=writer):
                by_name = self.listing(archive, "name")
                self.assertEqual(self.listing(archive, "handle"), by_name)
                self.assertEqual(self.listing(archive, "memory"), by_name)

    def test_cat_gives_every_file_back_whole(self):
        ways = [["--source", "name"], ["--source", "handle"], ["--source", "memory"],
                ["--piece", "1000"], ["--piece", "7", "--source", "memory"]]
        for writer, archive in self.archives.items():
            _, entries, _ = self.listing(archive)
            for k, fields in enumerate(e for e in entries if e[7] in FILES):
                way = ways[k % len(ways)]
                with self.subTest(writer=writer, entry=fields[7], way=way):
                    run = setupkit("cat", *way, str(archive), fields[0])
                    self.assertEqual(run.returncode, 0, run.stderr)
                    self.assertEqual(run.stdout, FILES[fields[7]])
                    codes = run.stderr.decode().split()
                    self.assertEqual(codes[-1], "ARC_OK")
                    if "--piece" in way:
                        piece = int(way[way.index("--piece") + 1])
                        more = -(-len(FILES[fields[7]]) // piece)
                        self.assertEqual(codes, ["ARC_MORE_DATA"] * more + ["ARC_OK"])
                    else:
                        self.assertEqual(codes, ["ARC_OK"])

    def test_cat_into_a_file_and_into_a_pipe(self):
        archive = self.archives["zip"]
        _, entries, _ = self.listing(archive)
        index = next(e[0] for e in entries if e[7] == "bin/data.bin")
        out = self.work / "out.bin"
        with open(out, "wb") as sink:
            run = setupkit("cat", str(archive), index, stdout=sink)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(out.read_bytes(), FILES["bin/data.bin"])
        shell = subprocess.run(f"'{SETUPKIT}' cat '{archive}' {index} | cat", shell=True,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=ENV)
        self.assertEqual(shell.stdout, FILES["bin/data.bin"])
        self.assertEqual(shell.stderr, b"ARC_OK\n")

    def test_archive_behind_other_data(self):
        archive = self.work / "behind-stub.zip"
        archive.write_bytes(b"MZ" + b"\0" * 998 + self.archives["zip"].read_bytes())
        count, entries, end = self.listing(archive, "memory")
        self.assertEqual((count, end), (len(entries), "end ARC_BAD_ARGUMENT"))
        index = next(e[0] for e in entries if e[7] == "big.txt")
        run = setupkit("cat", "--source", "handle", str(archive), index)
        self.assertEqual(run.stdout, FILES["big.txt"])


class BadInput(unittest.TestCase):
    def setUp(self):
        self.work = Path(tempfile.mkdtemp(prefix="setupkit-bad-"))
        self.addCleanup(shutil.rmtree, self.work, True)

    def test_open_failures(self):
        not_zip = self.work / "not.zip"
        not_zip.write_bytes(b"plain text, no archive here\n" * 10)
        cases = [(str(self.work / "missing.zip"), "ARC_FILE_OPEN_FAILED"),
                 (str(not_zip), "ARC_ENTRY_CORRUPT"),
                 (str(self.work), None)]
        for path, code in cases:
            for source in ("name", "handle", "memory"):
                with self.subTest(path=path, source=source):
                    run = setupkit("list", "--source", source, path)
                    self.assertEqual(run.returncode, 2)
                    self.assertRegex(run.stdout.decode(), r"^open failed ARC_[A-Z_]+\n$")
                    if code:
                        self.assertEqual(run.stdout.decode(), f"open failed {code}\n")
                    run = setupkit("cat", "--source", source, path, "0")
                    self.assertEqual((run.returncode, run.stdout), (2, b""))
                    self.assertRegex(run.stderr.decode(), r"^open failed ARC_[A-Z_]+\n$")

    def test_damaged_entry_ends_the_listing(self):
        archive = self.work / "damaged.zip"
        with zipfile.ZipFile(archive, "w") as z:
            z.writestr("first.txt", b"one")
            z.writestr("second.txt", b"two")
        data = bytearray(archive.read_bytes())
        second = data.index(b"PK\x03\x04", 4)
        data[second + 14] ^= 0xFF  # the second local header's CRC-32 disagrees
        archive.write_bytes(bytes(data))
        run = setupkit("list", str(archive))
        self.assertEqual(run.returncode, 1)
        count, entries, end = parse_list(run.stdout.decode())
        self.assertEqual((count, len(entries), end), (2, 1, "end ARC_ENTRY_CORRUPT"))
        run = setupkit("cat", str(archive), "1")
        self.assertEqual((run.returncode, run.stderr), (1, b"ARC_ENTRY_CORRUPT\n"))
        run = setupkit("cat", "--piece", "2", str(archive), "1")
        self.assertEqual((run.returncode, run.stderr), (1, b"ARC_INFLATE_FAILED\n"))

    def test_bad_usage(self):
        archive = self.work / "a.zip"
        with zipfile.ZipFile(archive, "w") as z:
            z.writestr("a", b"a")
        for words in (["list"], ["list", "a", "b"], ["list", "--source", "disk", str(archive)],
                      ["list", "--piece", "4", str(archive)], ["cat", str(archive)],
                      ["cat", str(archive), "x"], ["cat", "--piece", "0", str(archive), "0"],
                      ["cat", "--piece", str(archive), "0"], ["cat", "--bogus", "1", str(archive), "0"]):
            with self.subTest(words=words):
                run = setupkit(*words)
                self.assertEqual(run.returncode, 64)
                self.assertTrue(run.stderr.startswith(b"usage: setupkit "), run.stderr)
        run = setupkit("cat", str(archive), "5")
        self.assertEqual((run.returncode, run.stderr), (1, b"ARC_BAD_ARGUMENT\n"))


if __name__ == "__main__":
    sys.argv = sys.argv[:1]
    case_report.main()
