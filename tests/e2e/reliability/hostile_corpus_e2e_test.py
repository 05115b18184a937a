"""The hostile archive corpus through setupkit.exe extract under Wine, on
Wine's file system: the corpus is written by write_hostile_corpus.exe, the
paths are given as Z: paths, and names in code page 936 appear on the Linux
side as UTF-8. Besides each case's root, drive C: and the Linux root are
searched for the escape marker.
"""
import unittest
from pathlib import Path

import wine_harness
from hostile_corpus_cases import HostileCorpusCases
from peer_archives import output_lines


class WineHostileCorpus(HostileCorpusCases, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.session = wine_harness.Session()
        cls.escape_trees = [cls.session.prefix / "drive_c"]

    def write_corpus(self, folder: Path) -> None:
        done = self.session.run(self.session.bin / "write_hostile_corpus.exe", f"Z:{folder}")
        self.assertEqual(done.code, 0, done.stderr)

    def run_extract(self, archive, destination, cwd):
        done = self.session.run(self.session.bin / "setupkit.exe", "extract", f"Z:{archive}",
                                f"Z:{destination}/", cwd=cwd, timeout=120)
        return done.code, output_lines(done.stdout)

    def linux_name(self, name: bytes) -> bytes:
        return name.decode("gbk").encode("utf-8")


if __name__ == "__main__":
    wine_harness.main()
