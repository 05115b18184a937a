#!/usr/bin/python3
"""make clean in a planted tree: every build tree and preset log goes, make
fuzz's corpora inside build/host-fuzz stay, and so does everything the README
says it keeps (the bootstrap's output, the Wine template, the fresh-machine
roots, the screens, the benchmarks' products)."""
import subprocess
import tempfile
import unittest
from pathlib import Path

import case_report

TOP = Path(__file__).resolve().parents[3]

GONE = [
    "build/host/bin/setupkit", "build/host-asan/bin/setupkit",
    "build/host-fuzz/bin/fuzz_reader", "build/host-fuzz/CMakeCache.txt",
    "build/host-fuzz/fuzz/seeds/reader/seed", "build/host-fuzz/fuzz/reader.options",
    "build/host-fuzz-coverage/bin/fuzz_reader", "build/win32/bin/BrisolanSetup.exe",
    "build/wine/prefix/system.reg", "build/run-wine/prefix/system.reg",
    "build/dist/kit.tar.gz", "build/linux-x86_64/bin/setupkit", "build/linux-arm64/bin/setupkit",
    "build/configure-host.log", "build/configure-host-fuzz.log", "build/build-host.log",
    "build/build-host-asan.log", "build/build-win32.log", "build/build-linux-arm64.log",
]
KEPT = [
    "build/deps/win32/lib/libz.a", "build/locale/zh_CN.UTF-8/LC_CTYPE", "build/bootstrap.log",
    "build/wine-template/prefix/system.reg", "build/fresh/base.tar", "build/check-kits/base.tar",
    "build/screens/finished.png", "build/bench/scale/product-100/file",
    "build/host-fuzz/fuzz/runs/reader/corpus/0a1b",
]


class MakeClean(unittest.TestCase):
    def test_removes_the_build_trees_and_keeps_what_is_slow_to_make(self):
        with tempfile.TemporaryDirectory() as work:
            root = Path(work)
            for name in GONE + KEPT:
                (root / name).parent.mkdir(parents=True, exist_ok=True)
                (root / name).write_bytes(b"x")
            done = subprocess.run(["make", "-s", "-C", root, "-f", TOP / "Makefile", "clean"],
                                  capture_output=True, text=True, check=False)
            self.assertEqual(0, done.returncode, done.stderr)
            self.assertEqual([], [name for name in GONE if (root / name).exists()], "left behind")
            self.assertEqual([], [name for name in KEPT if not (root / name).exists()], "removed")
            self.assertEqual(["fuzz"], [p.name for p in (root / "build/host-fuzz").iterdir()])
            self.assertEqual(["runs"], [p.name for p in (root / "build/host-fuzz/fuzz").iterdir()])

    def test_an_empty_tree_is_cleaned_without_complaint(self):
        with tempfile.TemporaryDirectory() as work:
            done = subprocess.run(["make", "-s", "-C", work, "-f", TOP / "Makefile", "clean"],
                                  capture_output=True, text=True, check=False)
            self.assertEqual((0, ""), (done.returncode, done.stderr))


if __name__ == "__main__":
    case_report.main()
