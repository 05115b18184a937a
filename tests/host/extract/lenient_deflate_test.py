"""Deflate streams that libdeflate inflates and zlib's raw inflate refuses
(tests/support/lenient_deflate.h), each in a product archive with the CRC-32
of what libdeflate makes of it: `setupkit check`, `cat` (onto the output
handle and in pieces into memory) and `extract` give zlib's verdict at 1 MiB,
where the reader inflates entries whole, and at 17 MiB, where it inflates
through zlib's stream; the controls of the same build pass everywhere. The
table of verdicts is printed.

usage: lenient_deflate_test.py SETUPKIT WRITE_LENIENT_ARCHIVES
"""
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import case_report

SETUPKIT, WRITER = sys.argv[1:3]
SIZES = [1 << 20, 17 << 20]


def run(*argv):
    done = subprocess.run([SETUPKIT, *argv], capture_output=True, check=False, timeout=120)
    return done.returncode, done.stdout, done.stderr.decode(errors="replace").splitlines()


class LenientDeflate(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.TemporaryDirectory()
        cls.root = Path(cls.scratch.name)
        subprocess.run([WRITER, str(cls.root), *map(str, SIZES)], check=True,
                       capture_output=True)
        cls.rows = []
        for line in (cls.root / "manifest.tsv").read_text().splitlines():
            name, size, refused, index, kind = line.split("\t")
            cls.rows.append((cls.root / name, int(size), refused == "1", index, kind))

    @classmethod
    def tearDownClass(cls):
        cls.scratch.cleanup()

    def test_each_command_gives_zlibs_verdict_at_both_sizes(self):
        table = ["| stream | size | check | cat | cat --piece 65536 | extract |",
                 "|---|---:|---|---|---|---|"]
        for archive, size, refused, index, kind in self.rows:
            label = f"{kind}, {size} bytes"
            made = b"a" * size
            check_code, check_out, _ = run("check", str(archive))
            cat_code, cat_out, cat_err = run("cat", str(archive), index)
            piece_code, piece_out, piece_err = run("cat", "--piece", "65536", str(archive), index)
            destination = self.root / f"out-{archive.stem}"
            extract_code, extract_out, _ = run("extract", str(archive), f"{destination}/")
            extract_result = extract_out.decode().splitlines()[-1]
            extracted = destination / "Bin" / "Lenient.bin"
            table.append(f"| {kind} | {size:,} | {'refused' if check_code else 'ok'} | "
                         f"{cat_err[-1]} | {piece_err[-1]} | {extract_result} |")
            with self.subTest(label):
                if refused:
                    self.assertEqual(check_code, 1)
                    self.assertIn(b'entry 2 "Bin/Lenient.bin"', check_out)
                    self.assertEqual((cat_code, cat_err[-1]), (1, "ARC_STREAM_FAILED"))
                    self.assertEqual((piece_code, piece_err[-1]), (1, "ARC_INFLATE_FAILED"))
                    self.assertEqual((extract_code, extract_result), (1, "result 0"))
                    self.assertLess(extracted.stat().st_size, size)
                else:
                    self.assertEqual((check_code, check_out), (0, f"{archive}: ok\n".encode()))
                    self.assertEqual((cat_code, cat_err[-1], cat_out), (0, "ARC_OK", made))
                    self.assertEqual((piece_code, piece_err[-1], piece_out), (0, "ARC_OK", made))
                    self.assertEqual((extract_code, extract_result), (0, "result 1"))
                    self.assertEqual(extracted.read_bytes(), made)
        print("\n".join(table))


if __name__ == "__main__":
    del sys.argv[1:3]
    case_report.main()
