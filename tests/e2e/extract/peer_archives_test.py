"""setupkit.exe extract under Wine on archives made by other ZIP tools,
against bsdtar -xf on the Linux side. Paths are given as Z: paths (drive Z:
is the Linux root), written with '/' as a user may.
"""
import unittest
from pathlib import Path

import wine_harness
from peer_archives import PeerArchiveCases, output_lines


class WinePeerArchives(PeerArchiveCases, unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.session = wine_harness.Session()

    def run_extract(self, archive: Path, destination: Path):
        done = self.session.run(self.session.bin / "setupkit.exe", "extract",
                                f"Z:{archive}", f"Z:{destination}/")
        return done.code, output_lines(done.stdout)


if __name__ == "__main__":
    wine_harness.main()
