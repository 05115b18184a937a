"""setupkit extract inflating on every processor gives what --threads 1
gives: the same output lines, exit code and standard error, and the same
tree (names, bytes, modes and times), for the sample product, for archives
with a damaged entry in the middle (the same failure point, nothing of the
entries after it), and with --stop-at K.

usage: threads_test.py SETUPKIT SAMPLE_ARCHIVE
"""
import hashlib
import os
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile
import zlib
from pathlib import Path

import case_report
from setupkit_runs import setupkit_program

SETUPKIT = setupkit_program()
SAMPLE = Path(sys.argv.pop(1) if len(sys.argv) > 1 else "build/host/maker/sample-product.zip")


def tree(root: Path) -> dict:
    """Everything below ROOT: each file's size, digest, mode and modification
    time (None for a time not stamped from the archive, which is the time of
    the run), each directory's mode."""
    found = {}
    recent = time.time() - 3600
    for folder, folders, files in os.walk(root):
        for name in folders:
            path = Path(folder, name)
            found[str(path.relative_to(root)) + "/"] = path.stat().st_mode
        for name in files:
            path = Path(folder, name)
            info = path.stat()
            stamped = info.st_mtime_ns if info.st_mtime < recent else None
            found[str(path.relative_to(root))] = (
                info.st_size, hashlib.sha256(path.read_bytes()).hexdigest(), info.st_mode, stamped)
    return found


def mixed_archive(path: Path, count: int = 24) -> list:
    """COUNT entries of different sizes and methods below two directories,
    deflated ones of a few bytes to a quarter megabyte among stored ones;
    the entries' local header offsets and names."""
    with zipfile.ZipFile(path, "w") as made:
        made.writestr("docs/", "")
        made.writestr("docs/deep/", "")
        for number in range(count):
            size = (number * 7919) % 5 * 60_000 + number * 13 + 1
            data = (bytes([number]) * 97 + os.urandom(3)) * (size // 100 + 1)
            method = zipfile.ZIP_STORED if number % 5 == 4 else zipfile.ZIP_DEFLATED
            folder = "docs/deep/" if number % 2 else "docs/"
            made.writestr(zipfile.ZipInfo(f"{folder}file{number:02}.bin",
                                          date_time=(2020, 1, 2, 3, 4, number * 2)),
                          data, compress_type=method)
    with zipfile.ZipFile(path) as made:
        return [(info.header_offset, info.filename, info.compress_size)
                for info in made.infolist()]


class ThreadsGiveTheSerialResults(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.TemporaryDirectory()
        self.root = Path(self.scratch.name)

    def tearDown(self):
        self.scratch.cleanup()

    def run_both(self, archive: Path, *options):
        """The outcome and tree of --threads 1 and of the default, which
        must agree; the serial one."""
        outcomes = []
        for label, threads in (("serial", ["--threads", "1"]), ("default", [])):
            destination = self.root / f"{archive.stem}-{label}"
            done = subprocess.run([SETUPKIT, "extract", *threads, *options, str(archive),
                                   str(destination)], capture_output=True, check=False)
            stderr = done.stderr.decode().replace(str(destination).replace("/", "\\"), "DEST")
            outcomes.append((done.returncode, done.stdout.decode().splitlines(), stderr,
                             tree(destination)))
        serial, default = outcomes
        self.assertEqual(serial[:3], default[:3])
        self.assertEqual(sorted(serial[3]), sorted(default[3]))
        self.assertEqual(serial[3], default[3])
        return serial

    def test_the_sample_product(self):
        code, lines, _, files = self.run_both(SAMPLE)
        self.assertEqual((code, lines[-2:]), (0, ["progress 100", "result 1"]))
        with zipfile.ZipFile(SAMPLE) as sample:
            self.assertEqual(len(files), len(sample.infolist()))

    def test_a_damaged_entry_in_the_middle(self):
        archive = self.root / "mixed.zip"
        entries = mixed_archive(archive)
        middle = 2 + 11  # after two directories and eleven files: a deflated one
        offset, name, compressed = entries[middle]
        data_start = offset + 30 + len(name)
        wrong_crc = zlib.crc32(b"not the data").to_bytes(4, "little")

        def in_its_data(data):  # the stream fails there, after the pieces before it
            at = data_start + compressed // 2
            data[at:at + 8] = b"\xff" * 8

        def in_its_crc(data):  # both headers agree on a CRC-32 the data do not give
            for at in (offset + 14, central_record_at(data, middle) + 16):
                data[at:at + 4] = wrong_crc

        def in_its_local_header(data):  # its method disagrees with the central record
            data[offset + 8] = 0

        for damage, failure in ((in_its_data, "cannot be extracted: ARC_STREAM_FAILED"),
                                (in_its_crc, "cannot be extracted: ARC_STREAM_FAILED"),
                                (in_its_local_header,
                                 "its record cannot be read: ARC_ENTRY_CORRUPT")):
            with self.subTest(damage.__name__):
                broken = bytearray(archive.read_bytes())
                damage(broken)
                damaged = self.root / f"{damage.__name__}.zip"
                damaged.write_bytes(bytes(broken))
                code, _, stderr, files = self.run_both(damaged)
                self.assertEqual(code, 1)
                self.assertIn(f"entry {middle}", stderr)
                self.assertIn(failure, stderr)
                self.assertFalse([n for _, n, _ in entries[middle + 1:]
                                  if n.rstrip("/") in files or n in files])

    def test_stop_at_k(self):
        archive = self.root / "mixed.zip"
        mixed_archive(archive)
        for stop_at in (1, 9, 20):
            with self.subTest(stop_at=stop_at):
                code, lines, _, files = self.run_both(archive, "--stop-at", str(stop_at))
                self.assertEqual((code, len(lines), lines[-1]), (0, stop_at + 1, "result 1"))
                self.assertEqual(len(files), stop_at)


def central_record_at(data: bytearray, index: int) -> int:
    """Where entry INDEX's central record begins."""
    at = data.index(b"PK\x01\x02")
    for _ in range(index):
        at = data.index(b"PK\x01\x02", at + 1)
    return at


if __name__ == "__main__":
    case_report.main()
