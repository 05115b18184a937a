"""setupkit build as a maker runs it, with a forged stub: a tree is carried
exactly as setupkit pack packs it, an archive exactly as supplied, as the
stub's last section with the checksum set; the stub beside setupkit is the
default; bad inputs are refused with a clear message and nothing is written.

usage: setupkit_build_test.py SETUPKIT
"""
import os
import shutil
import tempfile
import unittest
import zipfile
from pathlib import Path

import case_report
import pe_sections
from setupkit_runs import run_setupkit, setupkit_program

SETUPKIT = setupkit_program()

TREE = {
    "Bin/Kelvoro.exe": b"MZ" + bytes(range(256)) * 20,
    "Bin/lib/tool.dll": b"tool " * 500,
    "docs/说明.txt": "说明".encode("gbk") * 10,
}


def setupkit(*args, program=SETUPKIT):
    return run_setupkit(program, *args)


class Build(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.root = Path(self.work.name)
        self.product = self.root / "product"
        for name, content in TREE.items():
            (self.product / name).parent.mkdir(parents=True, exist_ok=True)
            (self.product / name).write_bytes(content)
        self.stub = self.root / "stub.exe"
        self.stub.write_bytes(pe_sections.forged_stub())
        self.setup = self.root / "out" / "Setup.exe"
        self.setup.parent.mkdir()

    def tearDown(self):
        self.work.cleanup()

    def built(self, *args):
        done = setupkit("build", *args)
        self.assertEqual(0, done.returncode, done.stderr.decode())
        self.assertEqual(["Setup.exe"], os.listdir(self.setup.parent), "no .partial left")
        return self.setup.read_bytes()

    def assert_carries(self, image, archive):
        stub = pe_sections.forged_stub()
        offset, checksum, sections = pe_sections.headers(image)
        self.assertEqual([".text", ".rdata", ".payload"], [s.name for s in sections])
        last = sections[-1]
        self.assertEqual(0x40000040, last.characteristics, "initialised data, read-only")
        self.assertEqual(len(image), last.raw_pointer + last.raw_size, "nothing after the section")
        self.assertEqual(len(stub), last.raw_pointer, "every stub byte before it")
        segment = pe_sections.payload_segment(image)
        self.assertTrue(segment.archive == archive, "the archive exactly as supplied")
        self.assertEqual(5.0, segment.progress_step)
        self.assertEqual(b"\\Setup.zip", segment.texts[9])
        self.assertEqual(pe_sections.image_checksum(image, offset), checksum)

    def test_a_tree_is_carried_as_pack_packs_it(self):
        image = self.built("--stub", self.stub, self.product, "-o", self.setup)
        packed = self.root / "packed.zip"
        done = setupkit("pack", self.product, packed)
        self.assertEqual(0, done.returncode, done.stderr.decode())
        self.assert_carries(image, packed.read_bytes())

    def test_an_archive_is_carried_as_supplied_and_the_result_is_reproducible(self):
        archive = self.root / "product.zip"
        self.assertEqual(0, setupkit("pack", self.product, archive).returncode)
        image = self.built("-o", self.setup, archive, "--stub", self.stub)
        self.assert_carries(image, archive.read_bytes())
        self.assertEqual(image, self.built("--stub", self.stub, archive, "-o", self.setup))

    def test_the_stub_beside_setupkit_is_the_default(self):
        kit = self.root / "kit"
        kit.mkdir()
        shutil.copy(SETUPKIT, kit / "setupkit")
        shutil.copy(self.stub, kit / "BrisolanSetup-stub.exe")
        done = setupkit("build", self.product, "-o", self.setup, program=kit / "setupkit")
        self.assertEqual(0, done.returncode, done.stderr.decode())
        self.assertEqual(".payload", pe_sections.headers(self.setup.read_bytes())[2][-1].name)

    def test_bad_inputs_are_refused_and_nothing_is_written(self):
        (self.root / "notes.txt").write_bytes(b"not a program" * 20)
        no_program = self.root / "no-program.zip"
        with zipfile.ZipFile(no_program, "w") as archive:
            archive.writestr("readme.txt", b"hello")
        empty_tree = self.root / "empty"
        empty_tree.mkdir()
        signed = bytearray(pe_sections.forged_stub())
        signed[88 + 96 + 32:88 + 96 + 36] = (0x600).to_bytes(4, "little")
        (self.root / "signed.exe").write_bytes(bytes(signed))
        # Above the largest setup program that installs: a sparse file (no
        # disk, and out of the top folder whose files are compared below),
        # refused on its size before a byte of it is read.
        (self.root / "big").mkdir()
        too_big = self.root / "big" / "product.zip"
        with open(too_big, "wb") as sparse:
            sparse.truncate(2_040_000_000)
        # An archive below that size whose setup program, the stub added, is above it.
        close = self.root / "big" / "close.zip"
        with open(close, "wb") as sparse:
            sparse.truncate(2_035_769_344 - 100)
        carrying = self.root / "carrying.exe"
        self.assertEqual(0, setupkit("build", "--stub", self.stub, self.product, "-o", carrying).returncode)
        cases = [
            ("a missing stub", ["--stub", self.root / "none.exe", self.product], self.setup,
             "the stub: cannot open"),
            ("a stub that is not a program", ["--stub", self.root / "notes.txt", self.product], self.setup,
             "does not start with an MZ header"),
            ("a signed stub", ["--stub", self.root / "signed.exe", self.product], self.setup, "is signed"),
            ("a stub that already carries a product", ["--stub", carrying, self.product], self.setup,
             "already carries a product"),
            ("the output is the stub", ["--stub", self.stub, self.product], self.stub, "is the stub"),
            ("the output is the archive", ["--stub", self.stub, no_program], no_program, "is the product"),
            ("the output lies in the tree", ["--stub", self.stub, self.product],
             self.product / "Setup.exe", "lies inside it"),
            ("an archive that fails check", ["--stub", self.stub, no_program], self.setup,
             "the setup program cannot carry it"),
            ("a tree that cannot be packed", ["--stub", self.stub, empty_tree], self.setup,
             "cannot be packed; nothing was written"),
            ("a missing product", ["--stub", self.stub, self.root / "gone"], self.setup, "cannot open"),
            ("a product above the largest setup that installs", ["--stub", self.stub, too_big],
             self.setup, "bytes (the product archive 2,040,000,000), more than the 2,035,769,344 "
             "bytes of the largest setup program that installs"),
            ("an archive below the limit whose setup is above it", ["--stub", self.stub, close],
             self.setup, "bytes (the product archive 2,035,769,244), more than the 2,035,769,344 "
             "bytes of the largest setup program that installs"),
        ]
        before = {p: p.read_bytes() for p in self.root.iterdir() if p.is_file()}
        for label, args, output, message in cases:
            with self.subTest(label):
                done = setupkit("build", *args, "-o", output)
                self.assertEqual(1, done.returncode, done.stderr.decode())
                self.assertIn(message, done.stderr.decode())
                self.assertEqual([], os.listdir(self.setup.parent), "nothing written")
                self.assertFalse((self.product / "Setup.exe").exists())
                self.assertEqual(before, {p: p.read_bytes() for p in self.root.iterdir() if p.is_file()})

    def test_usage_errors(self):
        for args in ([self.product], ["-o", self.setup], [self.product, self.product, "-o", self.setup],
                     ["--stub"], ["--colour", "red", self.product, "-o", self.setup]):
            with self.subTest(args=args):
                done = setupkit("build", *args)
                self.assertEqual(64, done.returncode)
                self.assertIn(b"usage: setupkit build", done.stderr)


if __name__ == "__main__":
    case_report.main()
