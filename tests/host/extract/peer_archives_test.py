"""setupkit extract on archives made by other ZIP tools, against bsdtar -xf.

usage: peer_archives_test.py SETUPKIT
"""
import subprocess
import unittest
from pathlib import Path

import case_report
from peer_archives import PeerArchiveCases, output_lines
from setupkit_runs import setupkit_program

SETUPKIT = setupkit_program()


class HostPeerArchives(PeerArchiveCases, unittest.TestCase):
    def run_extract(self, archive: Path, destination: Path):
        done = subprocess.run([SETUPKIT, "extract", str(archive), f"{destination}/"],
                              capture_output=True, check=False)
        return done.returncode, output_lines(done.stdout)


if __name__ == "__main__":
    case_report.main()
