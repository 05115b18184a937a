"""Running the host setupkit from the Python tests of tests/host, and the
small trees they pack.

    SETUPKIT = setupkit_program()          # the script's first argument
    result = run_setupkit(SETUPKIT, "check", archive)
    write_tree(folder, {"Bin/Kelvoro.exe": b"MZ..."})
"""
from __future__ import annotations

import subprocess
import sys
from pathlib import Path

DEFAULT = "build/host/bin/setupkit"


def setupkit_program() -> str:
    """The setupkit the test runs: the script's first argument (taken off
    sys.argv, so unittest does not see it), else the host build's."""
    return sys.argv.pop(1) if len(sys.argv) > 1 else DEFAULT


def run_setupkit(program, *args, env=None) -> subprocess.CompletedProcess:
    """PROGRAM run with ARGS (each made a string), its output captured; how
    it ended is the caller's to check."""
    return subprocess.run([str(program), *map(str, args)], capture_output=True, check=False,
                          env=env)


def write_tree(root: Path, files: dict[str, bytes]) -> None:
    """FILES (relative name -> bytes) written below ROOT, folders made."""
    for name, content in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(content)
