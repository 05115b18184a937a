"""The hostile archive corpus through the host `setupkit extract`.

Arguments: the setupkit program, the write_hostile_corpus program.
"""
import subprocess
import sys
import unittest
from pathlib import Path

import case_report
from hostile_corpus_cases import HostileCorpusCases

SETUPKIT, WRITER = sys.argv[1:3]


class HostHostileCorpus(HostileCorpusCases, unittest.TestCase):
    def write_corpus(self, folder: Path) -> None:
        subprocess.run([WRITER, str(folder)], check=True, capture_output=True)

    def run_extract(self, archive, destination, cwd):
        done = subprocess.run([SETUPKIT, "extract", str(archive), f"{destination}/"], cwd=cwd,
                              capture_output=True, timeout=120, check=False)
        return done.returncode, done.stdout.decode(errors="replace").splitlines()


if __name__ == "__main__":
    del sys.argv[1:3]
    case_report.main()
