"""setupkit check and extract given a setup program (SETUP.exe, made by
setupkit build --product from the real stub): a good one passes, showing
the product it carries (name, version, program, entries) before its
verdict; a damaged one is named and refused; extract unpacks what a good
one carries and leaves nothing beside it; a disk that fills while the
carried archive is written out is named with the system's reason.

usage: setup_check_test.py SETUPKIT STUB
"""
import errno
import os
import re
import resource
import signal
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import case_report
import pe_sections
from mireva_product import ENTRIES, PRODUCT_FILE, TREE
from setupkit_runs import run_setupkit, write_tree

SETUPKIT, STUB = sys.argv[1], Path(sys.argv[2])
del sys.argv[1:3]


def setupkit(*args):
    done = run_setupkit(SETUPKIT, *args)
    return done.returncode, done.stdout.decode().splitlines(), done.stderr.decode()


class SetupProgramChecked(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        cls.root = Path(cls.work.name)
        write_tree(cls.root / "mireva", TREE)
        (cls.root / "Mireva.toml").write_text(PRODUCT_FILE, encoding="utf-8")
        cls.good = cls.root / "Mireva.exe"
        code, _, errors = setupkit("build", "--product", cls.root / "Mireva.toml", "--stub", STUB,
                                   cls.root / "mireva", "-o", cls.good)
        assert code == 0, errors
        cls.image = cls.good.read_bytes()

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def product_lines(self, path):
        return [f"{path}: a setup program", "  name     Mireva", "  version  2.1.0.7",
                "  program  Bin/Mireva.exe", f"  entries  {ENTRIES}"]

    def variant(self, name, image):
        path = self.root / name
        path.write_bytes(image)
        return path

    def data_of(self, entry):
        """Where ENTRY's data start in the setup program's bytes."""
        name = entry.encode()
        at = 0
        while True:
            at = self.image.index(b"PK\x03\x04", at)
            name_length, extra_length = struct.unpack_from("<HH", self.image, at + 26)
            if self.image[at + 30:at + 30 + name_length] == name:
                return at + 30 + name_length + extra_length
            at += 4

    def assert_nothing_left_beside(self, path):
        left = [p.name for p in path.parent.iterdir() if p.name.startswith(path.name + ".partial")]
        self.assertEqual(left, [], "the written-out archive is removed")

    def test_a_good_setup_passes_and_shows_its_product_first(self):
        code, lines, errors = setupkit("check", self.good)
        self.assertEqual((code, errors), (0, ""))
        self.assertEqual(lines, self.product_lines(self.good) + [f"{self.good}: ok"])
        self.assert_nothing_left_beside(self.good)

    def test_a_damaged_setup_is_refused_naming_its_fault(self):
        text = next(s for s in pe_sections.headers(self.image)[2] if s.name == ".text")
        program_data = self.data_of("Bin/Mireva.exe")
        cases = [
            # label, image, fault lines expected (in order, each a part of its line)
            ("a byte of its code changed",
             self.flipped(text.raw_pointer + 100), ["damaged: its checksum differs"]),
            ("a byte of its product changed",
             self.flipped(program_data + 7),
             ["damaged: its checksum differs", '"Bin/Mireva.exe": its CRC-32']),
            ("cut short", self.image[:-5000], ["cut short: its payload section needs"]),
            ("the stub without a product", STUB.read_bytes(),
             ["a program without a product"]),
        ]
        for label, image, faults in cases:
            with self.subTest(label):
                path = self.variant(label.replace(" ", "-") + ".exe", image)
                code, lines, errors = setupkit("check", path)
                self.assertEqual(code, 1, lines)
                self.assertIn(str(path), errors)
                found = [line for line in lines if line.startswith(f"{path}: ")
                         and line != f"{path}: a setup program"]
                self.assertEqual(len(found), len(faults), lines)
                for line, fault in zip(found, faults):
                    self.assertIn(fault, line)
                if "checksum" in faults[0]:
                    self.assertEqual(lines[:5], self.product_lines(path), "the product first")
                self.assert_nothing_left_beside(path)

    def test_no_recorded_checksum_is_said_and_passes(self):
        checksum_field = pe_sections.headers(self.image)[0]
        image = bytearray(self.image)
        image[checksum_field:checksum_field + 4] = bytes(4)
        path = self.variant("unrecorded.exe", bytes(image))
        code, lines, _ = setupkit("check", path)
        self.assertEqual(code, 0)
        self.assertIn("its header records no checksum", lines[5])
        self.assertEqual(lines[-1], f"{path}: ok")

    def test_product_option_is_refused_for_a_setup_program(self):
        code, lines, errors = setupkit("check", "--product", self.root / "Mireva.toml", self.good)
        self.assertEqual((code, lines), (1, []))
        self.assertIn("check it without --product", errors)

    def test_extract_unpacks_what_it_carries_and_refuses_a_damaged_one(self):
        destination = self.root / "out"
        code, lines, errors = setupkit("extract", self.good, f"{destination}/")
        self.assertEqual((code, lines[-1]), (0, "result 1"), errors)
        for name, content in TREE.items():
            self.assertEqual((destination / name).read_bytes(), content, name)
        self.assert_nothing_left_beside(self.good)

        damaged = self.variant("damaged.exe", self.flipped(self.data_of("docs/readme.txt")))
        elsewhere = self.root / "out-damaged"
        code, lines, errors = setupkit("extract", damaged, f"{elsewhere}/")
        self.assertEqual((code, lines), (2, []))
        self.assertIn("it is damaged", errors)
        self.assertFalse(elsewhere.exists())
        self.assert_nothing_left_beside(damaged)

    def test_extract_names_a_program_cut_short_or_without_headers_as_check_does(self):
        cases = [
            ("cut short", self.image[:-5000], "cut short: its payload section needs"),
            ("no PE headers", b"MZ" + bytes(500), "not a setup program"),
        ]
        for label, image, fault in cases:
            with self.subTest(label):
                path = self.variant(label.replace(" ", "-") + ".exe", image)
                elsewhere = self.root / ("out-" + label.replace(" ", "-"))
                code, lines, errors = setupkit("extract", path, f"{elsewhere}/")
                self.assertEqual((code, lines), (2, []))
                self.assertIn(f"{path}: {fault}", errors)
                self.assertNotIn("checksum", errors)
                self.assertFalse(elsewhere.exists())
                self.assert_nothing_left_beside(path)

    def test_a_disk_that_fills_while_the_archive_is_written_out_is_named(self):
        def small_file_limit():  # a disk that fills after 512 bytes
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (512, 512))

        for command in (["check", self.good], ["extract", self.good, f"{self.root}/out-full/"]):
            with self.subTest(command[0]):
                done = subprocess.run([SETUPKIT, *map(str, command)], capture_output=True,
                                      check=False, preexec_fn=small_file_limit)
                self.assertNotEqual(0, done.returncode)
                self.assertRegex(done.stderr.decode(),
                                 rf"cannot write {re.escape(str(self.good))}\.partial-[0-9]+\.zip: "
                                 rf"{re.escape(os.strerror(errno.EFBIG))}")
                self.assert_nothing_left_beside(self.good)

    def flipped(self, at):
        image = bytearray(self.image)
        image[at] ^= 0x5A
        return bytes(image)


if __name__ == "__main__":
    case_report.main()
