"""setupkit.exe check and extract of setup programs under Wine, against the
host setupkit's: for a good setup program (made by the host setupkit build
with a product file whose keys add the records after the archive), one with
a changed byte in its code or its product, one cut short and the stub
without a product, both kits give the same exit code, the same lines and,
for extract, the same files; neither leaves anything beside the program.

usage: setup_check_wine_test.py SETUPKIT STUB
"""
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import pe_sections
import wine_harness
from mireva_product import PRODUCT_FILE, TREE
from setupkit_runs import write_tree

SETUPKIT, STUB = sys.argv[1], Path(sys.argv[2])
del sys.argv[1:3]

# Keys that add the window look, languages and options records after the archive.
RECORD_KEYS = ('languages = ["zh-CN", "en"]\nuninstall = true\nunattended = true\n'
               '[texts.en]\ntitle = "Mireva Setup"\n')


def files_under(folder: Path) -> dict:
    return {str(p.relative_to(folder)): p.read_bytes() for p in sorted(folder.rglob("*")) if p.is_file()}


class SetupProgramUnderWine(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.session = wine_harness.Session()
        cls.work = tempfile.TemporaryDirectory()
        cls.root = Path(cls.work.name)
        write_tree(cls.root / "mireva", TREE)
        (cls.root / "Mireva.toml").write_text(PRODUCT_FILE + RECORD_KEYS, encoding="utf-8")
        archive, good = cls.root / "mireva.zip", cls.root / "good.exe"
        for command in (["pack", "--product", cls.root / "Mireva.toml", cls.root / "mireva", archive],
                        ["build", "--product", cls.root / "Mireva.toml", "--stub", STUB, archive,
                         "-o", good]):
            done = subprocess.run([SETUPKIT, *command], capture_output=True, check=False)
            assert done.returncode == 0, done.stderr.decode()
        image, carried = good.read_bytes(), archive.read_bytes()
        text = next(s for s in pe_sections.headers(image)[2] if s.name == ".text")
        inside_archive = image.index(carried) + len(carried) // 3
        cls.programs = {
            "good": image,
            "a byte of its code changed": flipped(image, text.raw_pointer + 100),
            "a byte of its product changed": flipped(image, inside_archive),
            "cut short": image[:-5000],
            "the stub without a product": STUB.read_bytes(),
        }

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def both_kits(self, label, *command):
        """Runs setupkit COMMAND on the program LABEL names, in a folder of
        its own, with the host kit and then with setupkit.exe under Wine;
        both runs name the program and the destination relative to that
        folder, so their lines may be compared as they are. Returns each
        run's (exit code, stdout lines, stderr lines, files written)."""
        results = []
        for kit in ("host", "wine"):
            folder = self.root / kit / label.replace(" ", "-")
            shutil.rmtree(folder, ignore_errors=True)
            folder.mkdir(parents=True)
            (folder / "Setup.exe").write_bytes(self.programs[label])
            if kit == "host":
                done = subprocess.run([SETUPKIT, *command], cwd=folder, capture_output=True, check=False)
                code, out, err = done.returncode, done.stdout, done.stderr
            else:
                done = self.session.run(self.session.bin / "setupkit.exe", *command, cwd=folder,
                                        timeout=120)
                code, out, err = done.code, done.stdout, done.stderr
            written = files_under(folder)
            self.assertEqual(self.programs[label], written.pop("Setup.exe"), f"{kit}: the program kept")
            results.append((code, out.decode().splitlines(), err.decode().splitlines(), written))
        return results

    def test_check_says_what_the_host_kit_says(self):
        expected_codes = {"good": 0}
        for label in self.programs:
            with self.subTest(label):
                host, wine = self.both_kits(label, "check", "Setup.exe")
                self.assertEqual(expected_codes.get(label, 1), host[0], host)
                self.assertEqual(host, wine)
                self.assertEqual({}, wine[3], "nothing is left beside the program")

    def test_extract_writes_what_the_host_kit_writes(self):
        for label in self.programs:
            with self.subTest(label):
                host, wine = self.both_kits(label, "extract", "Setup.exe", "out/")
                self.assertEqual(host, wine)
                if label == "good":
                    self.assertEqual((0, "result 1"), (host[0], host[1][-1]), host[2])
                    self.assertEqual({f"out/{name}": data for name, data in TREE.items()}, host[3])
                else:
                    self.assertNotEqual(0, host[0], label)
                    self.assertEqual({}, host[3], "nothing written")


def flipped(image: bytes, at: int) -> bytes:
    changed = bytearray(image)
    changed[at] ^= 0x5A
    return bytes(changed)


if __name__ == "__main__":
    wine_harness.main()
