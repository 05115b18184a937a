"""setupkit under a maker's unlucky conditions, run as real processes: two
builds to one output at once each end with a whole program of their own;
SIGINT, SIGTERM and SIGHUP in the middle of a build remove its temporary
file and end it by that signal; a SIGKILL's leftover is named for its run
and removed by the next build to that output; memory exhaustion (a limit on
the address space) is a message and exit 1 with nothing written, while pack
of a file larger than the limit fits in it; a file cut short while pack or
build reads the tree is named and nothing is written; names in messages are
in the maker's encoding (UTF-8, or GBK under a GBK locale);
SOURCE_DATE_EPOCH clamps the times of a tree with sub-second times.

usage: setupkit_stress_test.py SETUPKIT
"""
import os
import re
import resource
import signal
import struct
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

import case_report
import pe_sections
from setupkit_runs import run_setupkit, setupkit_program, write_tree

SETUPKIT = setupkit_program()

TREE = {
    "Bin/Kelvoro.exe": b"MZ" + bytes(range(256)) * 20,
    "Bin/old.dat": b"older than the epoch " * 30,
    "docs/说明.txt": "说明".encode("gbk") * 10,
}
EPOCH = 1_700_000_000
OLD_NS = 1_600_000_000 * 10**9 + 123_456_789  # older than EPOCH, sub-second


def setupkit(*args, env=None):
    return run_setupkit(SETUPKIT, *args, env=env)


def partials(folder: Path) -> list[str]:
    return sorted(p.name for p in folder.iterdir() if ".partial" in p.name)


def address_space_limit(megabytes: int):
    def limit():
        resource.setrlimit(resource.RLIMIT_AS, (megabytes << 20, megabytes << 20))
    return limit


def without_epoch() -> dict:
    return {k: v for k, v in os.environ.items() if k != "SOURCE_DATE_EPOCH"}


def with_epoch(value) -> dict:
    return dict(without_epoch(), SOURCE_DATE_EPOCH=str(value))


def make_tree(root: Path, new_ns) -> None:
    """TREE under ROOT; Bin/old.dat at OLD_NS, everything else at NEW_NS(i)."""
    write_tree(root, TREE)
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

    def slow_tree(self, name: str, megabytes: int, tag: bytes) -> Path:
        """A tree whose packing takes a while: a large sparse file."""
        tree = self.root / name
        (tree / "Bin").mkdir(parents=True)
        (tree / "Bin" / "Kelvoro.exe").write_bytes(b"MZ " + tag * 100)
        with open(tree / "zeros.bin", "wb") as zeros:
            zeros.truncate(megabytes << 20)
        return tree

    def build(self, tree: Path, output: Path, **options) -> subprocess.Popen:
        return subprocess.Popen([SETUPKIT, "build", "--threads", "1", "--stub", self.stub,
                                 tree, "-o", output], stderr=subprocess.PIPE, **options)

    def started_writing(self, process: subprocess.Popen, output: Path) -> Path:
        """Waits until PROCESS has a temporary file beside OUTPUT (a tree's
        packed archive comes first, the program last)."""
        prefix = f"{output.name}.partial-{process.pid}"
        deadline = time.monotonic() + 60
        while True:
            mine = [p for p in output.parent.iterdir() if p.name.startswith(prefix)]
            if mine:
                return mine[0]
            self.assertIsNone(process.poll(), "ended before it wrote anything")
            self.assertLess(time.monotonic(), deadline, f"no {prefix}* after 60 s")
            time.sleep(0.005)

    def test_two_builds_to_one_output_each_end_with_a_whole_program_of_their_own(self):
        trees = [self.slow_tree(name, 60, name.encode()) for name in ("one", "two")]
        out = self.root / "out"
        out.mkdir()
        alone = []
        for number, tree in enumerate(trees):
            done = self.build(tree, out / f"alone-{number}.exe")
            self.assertEqual(0, done.wait(), done.stderr.read().decode())
            alone.append((out / f"alone-{number}.exe").read_bytes())
        self.assertNotEqual(alone[0], alone[1])
        for _ in range(3):
            target = out / "shared.exe"
            builds = [self.build(tree, target) for tree in trees]
            for done in builds:
                self.assertEqual(0, done.wait(), done.stderr.read().decode())
            self.assertIn(target.read_bytes(), alone, "the whole program of one of the two")
            self.assertEqual([], partials(out))

    def test_an_interrupt_removes_the_temporary_file_and_ends_by_the_signal(self):
        tree = self.slow_tree("tree", 400, b"slow")
        output = self.root / "Setup.exe"
        output.write_bytes(b"an earlier setup program")
        for number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=number.name):
                process = self.build(tree, output)
                self.started_writing(process, output)
                process.send_signal(number)
                process.wait(timeout=60)
                self.assertEqual(-number, process.returncode, process.stderr.read().decode())
                self.assertEqual([], partials(self.root))
                self.assertEqual(b"an earlier setup program", output.read_bytes())

    def test_a_killed_builds_leftover_is_removed_by_the_next_build_to_that_output(self):
        tree = self.slow_tree("tree", 400, b"slow")
        output = self.root / "Setup.exe"
        process = self.build(tree, output)
        partial = self.started_writing(process, output)
        process.kill()
        process.wait(timeout=60)
        self.assertEqual([partial.name], partials(self.root), "named for the killed run")
        (tree / "zeros.bin").unlink()
        done = self.build(tree, output)
        self.assertEqual(0, done.wait(), done.stderr.read().decode())
        self.assertEqual([], partials(self.root))
        self.assertTrue(output.read_bytes().startswith(b"MZ"))
        # A bare -o NAME: the leftovers are looked for in the current folder.
        ended = subprocess.Popen(["true"])
        ended.wait()
        (self.root / f"Setup.exe.partial-{ended.pid}").write_bytes(b"left by a killed run")
        done = self.build(tree, Path("Setup.exe"), cwd=self.root)
        self.assertEqual(0, done.wait(), done.stderr.read().decode())
        self.assertEqual([], partials(self.root))

    def test_memory_exhaustion_is_a_message_and_exit_1_with_nothing_written(self):
        if b"__asan_init" in Path(SETUPKIT).read_bytes():
            self.skipTest("AddressSanitizer needs more address space than the limit leaves, "
                          "and ends the process itself when memory runs out")
        tree = self.slow_tree("tree", 300, b"big")
        archive = self.root / "product.zip"
        archive.write_bytes(b"an earlier archive")
        huge_stub = self.root / "huge-stub.exe"
        with open(huge_stub, "wb") as stub:
            stub.truncate(1 << 30)
        # pack reads and deflates in pieces: the 300 MB file packs within the limit.
        done = subprocess.run([SETUPKIT, "pack", "--threads", "2", tree, archive],
                              capture_output=True, preexec_fn=address_space_limit(200),
                              check=False)
        self.assertEqual(0, done.returncode, done.stderr.decode())
        self.assertTrue(archive.read_bytes().startswith(b"PK"))
        archive.write_bytes(b"an earlier archive")
        cases = [
            (("build", "--stub", huge_stub, tree, "-o", self.root / "Setup.exe"),
             rf"setupkit build: the stub: not enough memory for the 1073741824 bytes of "
             rf"{re.escape(str(huge_stub))} .*; nothing was written"),
        ]
        for command, message in cases:
            with self.subTest(command=command[0]):
                done = subprocess.run([SETUPKIT, *map(str, command)], capture_output=True,
                                      preexec_fn=address_space_limit(200), check=False)
                self.assertEqual(1, done.returncode, done.stderr.decode())
                self.assertRegex(done.stderr.decode(), message)
                self.assertNotIn(b"terminate", done.stderr)
                self.assertEqual(b"an earlier archive", archive.read_bytes())
                self.assertEqual([], partials(self.root))
                self.assertFalse((self.root / "Setup.exe").exists())

    def test_a_file_that_changes_while_packing_is_named_and_nothing_is_written(self):
        # The large file comes first (by name), so the file behind it is
        # cut once the run has started writing and before it is read.
        tree = self.slow_tree("tree", 300, b"changing")
        (tree / "zeros.bin").rename(tree / "a-zeros.bin")
        victim = tree / "z-later.txt"
        out = self.root / "out"
        out.mkdir()
        for command in ("pack", "build"):
            with self.subTest(command=command):
                victim.write_bytes(b"cut to nothing while it is packed " * 100)
                target = out / ("product.zip" if command == "pack" else "Setup.exe")
                words = ([SETUPKIT, "pack", "--threads", "1", tree, target] if command == "pack"
                         else [SETUPKIT, "build", "--threads", "1", "--stub", self.stub, tree,
                               "-o", target])
                process = subprocess.Popen(words, stderr=subprocess.PIPE)
                self.started_writing(process, target)
                victim.write_bytes(b"")
                _, stderr = process.communicate(timeout=120)
                self.assertEqual(1, process.returncode, stderr.decode())
                self.assertIn(f"entry z-later.txt: {victim} changed while it was packed: it had "
                              "3400 bytes, 0 were read".encode(), stderr)
                self.assertEqual([], os.listdir(out), "nothing written")

    def test_names_in_messages_are_in_the_makers_encoding(self):
        tree = self.root / "tree"
        name = "资源/龙/trunc.txt"
        for path, content in (("Bin/Kelvoro.exe", b"MZ program"), (name, b"a file")):
            (tree / path).parent.mkdir(parents=True, exist_ok=True)
            (tree / path).write_bytes(content)
        archive = self.root / "product.zip"
        self.packed(tree, archive.name, without_epoch())
        # The entry's central record made read-only (external attributes 0x21).
        data = bytearray(archive.read_bytes())
        at = data.index(b"PK\1\2")
        while data[at + 46:at + 46 + len(name.encode("gbk"))] != name.encode("gbk"):
            at = data.index(b"PK\1\2", at + 4)
        struct.pack_into("<I", data, at + 38, 0x21)
        archive.write_bytes(bytes(data))
        for locale, encoding in (("C.UTF-8", "utf-8"), ("zh_CN.GBK", "gbk"), ("C", "utf-8")):
            with self.subTest(locale=locale):
                done = setupkit("check", archive, env=dict(without_epoch(), LC_ALL=locale))
                self.assertEqual(1, done.returncode, done.stderr.decode())
                shown = f'"{name}": a file entry\'s external attributes must be 0x20'
                self.assertIn(shown.encode(encoding), done.stdout)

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
