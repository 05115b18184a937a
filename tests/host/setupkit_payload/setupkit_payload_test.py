"""setupkit pack, check and extract as a maker runs them: a packed tree passes
the check and comes back whole through extract; trees and archives the setup
program cannot carry are refused with messages that name the problem.

usage: setupkit_payload_test.py SETUPKIT
"""
import errno
import os
import re
import resource
import signal
import struct
import subprocess
import tempfile
import unittest
from pathlib import Path

import case_report
from setupkit_runs import run_setupkit, setupkit_program, write_tree

SETUPKIT = setupkit_program()

# UTF-8 names on the maker's disk; the archive and the host's extraction
# keep their code page 936 bytes.
TREE = {
    "Bin/Kelvoro.exe": b"MZ" + bytes(range(256)) * 40,
    "Bin/plugins/codec.dll": b"plugin " * 3000,
    "数据/说明 v2.txt": "说明".encode("gbk") * 100,
    # Code page 936 81 41 and 81 61: trail bytes that look like "A" and "a",
    # yet two names that differ.
    "数据/丄.txt": b"81 41",
    "数据/乤.txt": b"81 61",
    "readme.txt": b"read me\r\n",
}


def setupkit(*args):
    return run_setupkit(SETUPKIT, *args)



class PackCheckExtract(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.root = Path(self.work.name)
        write_tree(self.root / "product", TREE)
        self.archive = self.root / "product.zip"

    def tearDown(self):
        self.work.cleanup()

    def pack(self):
        done = setupkit("pack", self.root / "product", self.archive)
        self.assertEqual(0, done.returncode, done.stderr.decode())
        return done

    def test_packed_tree_passes_check_and_extracts_whole(self):
        done = self.pack()
        self.assertIn(b"packing 9/9 entries", done.stderr)
        checked = setupkit("check", self.archive)
        self.assertEqual(0, checked.returncode, checked.stdout.decode())
        self.assertEqual(f"{self.archive}: ok\n".encode(), checked.stdout)

        destination = self.root / "out"
        destination.mkdir()
        extracted = setupkit("extract", self.archive, f"{destination}/")
        self.assertEqual(0, extracted.returncode, extracted.stderr.decode())
        found = {}
        for directory, _, files in os.walk(os.fsencode(destination)):
            for name in files:
                path = os.path.join(directory, name)
                relative = os.path.relpath(path, os.fsencode(destination))
                found[relative.decode("gbk")] = Path(os.fsdecode(path)).read_bytes()
        self.assertEqual(TREE, found)

    def test_pack_refuses_a_tree_without_the_program_and_writes_nothing(self):
        (self.root / "product" / "Bin" / "Kelvoro.exe").unlink()
        done = setupkit("pack", self.root / "product", self.archive)
        self.assertEqual(1, done.returncode)
        self.assertIn(b"Bin/Kelvoro.exe: missing", done.stderr)
        self.assertIn(b"nothing was written", done.stderr)
        self.assertFalse(self.archive.exists())

    def test_pack_refuses_a_missing_tree_or_an_archive_inside_the_tree(self):
        product = self.root / "product"
        earlier = product / "Bin" / "old.zip"
        earlier.write_bytes(b"an earlier archive, left where the tree is packed from")
        cases = [(self.root / "missing", self.archive, b"missing: no such directory"),
                 (product / "readme.txt", self.archive, b"readme.txt: not a directory"),
                 (product, product / "new.zip", b"the tree being packed"),
                 (f"{product}/", earlier, b"the tree being packed")]
        for root, archive, message in cases:
            with self.subTest(root=root, archive=archive):
                done = setupkit("pack", root, archive)
                self.assertEqual(1, done.returncode)
                self.assertIn(message, done.stderr)
                self.assertIn(b"nothing was written", done.stderr)
        self.assertFalse(self.archive.exists())
        self.assertFalse((product / "new.zip").exists())
        self.assertEqual(b"an earlier archive, left where the tree is packed from",
                         earlier.read_bytes())

    def test_a_failed_pack_leaves_an_earlier_archive_as_it_was(self):
        self.pack()
        earlier = self.archive.read_bytes()
        (self.root / "product" / "big.bin").write_bytes(os.urandom(300_000))

        def small_file_limit():  # a disk that fills after 64 KiB
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (65536, 65536))

        done = subprocess.run([SETUPKIT, "pack", self.root / "product", self.archive],
                              capture_output=True, check=False, preexec_fn=small_file_limit)
        self.assertEqual(1, done.returncode)
        self.assertRegex(done.stderr.decode(),
                         rf"cannot write {re.escape(str(self.archive))}\.partial-[0-9]+: "
                         rf"{re.escape(os.strerror(errno.EFBIG))}; "
                         rf"{re.escape(str(self.archive))} is left as it was")
        self.assertEqual(earlier, self.archive.read_bytes())
        self.assertEqual(["product", "product.zip"], sorted(os.listdir(self.root)))

    def test_check_names_each_broken_property_and_fails(self):
        self.pack()
        good = self.archive.read_bytes()
        # An archive comment: the end record's comment length and the comment.
        commented = good[:-2] + struct.pack("<H", 4) + b"note"
        broken = self.root / "broken.zip"
        broken.write_bytes(commented)
        done = setupkit("check", broken)
        self.assertEqual(1, done.returncode)
        self.assertEqual([f"{broken}: the archive has a comment (4 bytes); it must have none"],
                         done.stdout.decode().splitlines())
        self.assertIn(b"fails 1 property", done.stderr)

        broken.write_bytes(b"not an archive at all, just text")
        done = setupkit("check", broken)
        self.assertEqual(1, done.returncode)
        self.assertIn(b"no end-of-central-directory record", done.stdout)

        done = setupkit("check", self.root / "missing.zip")
        self.assertEqual(1, done.returncode)
        self.assertIn(b"cannot open", done.stderr)

    def test_usage_errors(self):
        for args in (["pack"], ["pack", "a"], ["check"], ["sample"], ["sample", "--program"],
                     ["sample", "--programme", "x", "out.zip"], ["pack", "--threads", "x", "a", "b"]):
            done = setupkit(*args)
            self.assertEqual(64, done.returncode, args)
            self.assertIn(b"usage: setupkit " + args[0].encode(), done.stderr)


if __name__ == "__main__":
    case_report.main()
