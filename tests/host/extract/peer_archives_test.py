"""setupkit extract on archives made by other ZIP tools, against bsdtar -xf.

usage: peer_archives_test.py SETUPKIT
"""
import subprocess
import sys
import unittest
from pathlib import Path

import case_report
from peer_archives import PeerArchiveCases, output_lines

SETUPKIT = sys.argv.pop(1) if len(sys.argv) > 1 else "build/host/bin/setupkit"


class HostPeerArchives(PeerArchiveCases, unittest.TestCase):
    def run_extract(self, archive: Path, destination: Path):
        done = subprocess.run([SETUPKIT, "extract", str(archive), f"{destination}/"],
                              capture_output=True, check=False)
        return done.returncode, output_lines(done.stdout)


if __name__ == "__main__":
    case_report.main()
