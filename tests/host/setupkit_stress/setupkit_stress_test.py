"""setupkit under a maker's unlucky conditions, run as real processes:
SOURCE_DATE_EPOCH clamps the times of a tree with sub-second times.

usage: setupkit_stress_test.py SETUPKIT
"""
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import case_report
import pe_sections

SETUPKIT = sys.argv.pop(1) if len(sys.argv) > 1 else "build/host/bin/setupkit"

TREE = {
    "Bin/Kelvoro.exe": b"MZ" + bytes(range(256)) * 20,
    "Bin/old.dat": b"older than the epoch " * 30,
    "docs/说明.txt": "说明".encode("gbk") * 10,
}
EPOCH = 1_700_000_000
OLD_NS = 1_600_000_000 * 10**9 + 123_456_789  # older than EPOCH, sub-second


def setupkit(*args, env=None):
    return subprocess.run([SETUPKIT, *map(str, args)], capture_output=True, check=False,
                          env=env)


def without_epoch() -> dict:
    return {k: v for k, v in os.environ.items() if k != "SOURCE_DATE_EPOCH"}


def with_epoch(value) -> dict:
    return dict(without_epoch(), SOURCE_DATE_EPOCH=str(value))


def make_tree(root: Path, new_ns) -> None:
    """TREE under ROOT; Bin/old.dat at OLD_NS, everything else at NEW_NS(i)."""
    for name, content in TREE.items():
        (root / name).parent.mkdir(parents=True, exist_ok=True)
        (root / name).write_bytes(content)
    for number, path in enumerate(sorted(root.rglob("*"), reverse=True)):
        stamp = OLD_NS if path.name == "old.dat" else new_ns(number)
        os.utime(path, ns=(stamp, stamp))


class Stress(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.root = Path(self.work.name)
        self.stub = self.root / "stub.exe"
        self.stub.write_bytes(pe_sections.forged_stub())

    def tearDown(self):
        self.work.cleanup()

    def packed(self, tree: Path, name: str, env) -> bytes:
        done = setupkit("pack", tree, self.root / name, env=env)
        self.assertEqual(0, done.returncode, done.stderr.decode())
        return (self.root / name).read_bytes()

    def test_source_date_epoch_clamps_later_times_and_keeps_earlier_ones(self):
        fresh, at_epoch = self.root / "fresh", self.root / "at-epoch"
        # Sub-second times after the epoch, different for every path.
        make_tree(fresh, lambda n: (EPOCH + 86_400 + n) * 10**9 + 987_654_321 - n)
        make_tree(at_epoch, lambda n: EPOCH * 10**9)
        clamped = self.packed(fresh, "clamped.zip", with_epoch(EPOCH))
        self.assertTrue(clamped == self.packed(at_epoch, "reference.zip", without_epoch()),
                        "later times become the epoch, Bin/old.dat keeps its own")
        self.assertFalse(clamped == self.packed(fresh, "unclamped.zip", without_epoch()),
                         "without SOURCE_DATE_EPOCH the tree's own times")
        self.assertTrue(self.packed(fresh, "empty.zip", with_epoch(""))
                        == self.packed(fresh, "unset.zip", without_epoch()),
                        "an empty SOURCE_DATE_EPOCH counts as not set")

    def test_a_source_date_epoch_that_is_no_count_of_seconds_is_refused(self):
        tree = self.root / "tree"
        make_tree(tree, lambda n: EPOCH * 10**9)
        for value in ("yesterday", "-5", "1.5e9", "1700000000.25"):
            with self.subTest(value=value):
                for command in (("pack", tree, self.root / "out.zip"),
                                ("build", "--stub", self.stub, tree, "-o", self.root / "out.exe")):
                    done = setupkit(*command, env=with_epoch(value))
                    self.assertEqual(1, done.returncode, done.stderr.decode())
                    self.assertIn(f'SOURCE_DATE_EPOCH is "{value}", not a count of seconds'
                                  .encode(), done.stderr)
                    self.assertEqual(["stub.exe", "tree"], sorted(os.listdir(self.root)),
                                     "nothing written")


if __name__ == "__main__":
    case_report.main()
