"""Archives made by other ZIP tools, for comparing `setupkit extract` with
bsdtar -xf.

PeerArchiveCases is a mixin for a unittest.TestCase class that says how to
run `setupkit extract` (run_extract). Once per class it makes one source
tree and packs it with Info-ZIP zip, bsdtar --format zip, 7z a -tzip and
Python's zipfile (PACKERS, which also has stored variants); each test unpacks one archive both ways and wants the same
tree, byte for byte, every file writable, result 1 and progress ending at 100.
Python 3 standard library only.
"""
from __future__ import annotations

import os
import random
import shutil
import subprocess
import tempfile
import zipfile
from pathlib import Path


def make_source(root: Path) -> None:
    """A small product: nested and empty folders, empty, incompressible,
    repetitive and read-only files, and files at the reader's piece size."""
    rng = random.Random(20130504)
    files = {
        "bin/app.exe": rng.randbytes(200_000),
        "docs/readme.txt": b"Brisolan line of text\n" * 5000,
        "docs/empty.txt": b"",
        "docs/deep/er/still/file.dat": rng.randbytes(100),
        "with space.txt": b"spaced out\n",
        "pieces/exact.bin": rng.randbytes(16384),
        "pieces/over.bin": bytes(16385),
        "locked.txt": b"read-only at the source\n",
    }
    for name, data in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
    (root / "empty-dir").mkdir()
    (root / "locked.txt").chmod(0o444)


# Info-ZIP and 7z store DOS times in the local time zone: UTC, so that a test
# knows the times they write.
PACKER_ENV = dict(os.environ, TZ="UTC", LC_ALL="C")


def _top_level(source: Path) -> list[str]:
    return sorted(os.listdir(source))


def _run(args: list[str], source: Path) -> None:
    subprocess.run(args, cwd=source, check=True, env=PACKER_ENV, stdout=subprocess.DEVNULL)


def pack_info_zip(source: Path, archive: Path, stored: bool = False) -> None:
    _run(["zip", "-q", "-r", *(["-0"] if stored else []), str(archive), "."], source)


def pack_bsdtar(source: Path, archive: Path) -> None:
    _run(["bsdtar", "--format", "zip", "-cf", str(archive), *_top_level(source)], source)


def pack_7z(source: Path, archive: Path) -> None:
    _run(["7z", "a", "-tzip", "-bd", "-bso0", "-bsp0", str(archive), *_top_level(source)],
         source)


def pack_python_zipfile(source: Path, archive: Path, method: int = zipfile.ZIP_DEFLATED) -> None:
    with zipfile.ZipFile(archive, "w", method) as out:
        for folder, dirs, files in os.walk(source):
            dirs.sort()
            for name in dirs + sorted(files):
                path = Path(folder) / name
                out.write(path, path.relative_to(source).as_posix())


# Each packs the tree below SOURCE into ARCHIVE, names relative to SOURCE.
PACKERS = {
    "zip": pack_info_zip,
    "zip-stored": lambda source, archive: pack_info_zip(source, archive, stored=True),
    "bsdtar": pack_bsdtar,
    "7z": pack_7z,
    "python": pack_python_zipfile,
    "python-stored": lambda source, archive: pack_python_zipfile(source, archive,
                                                                 zipfile.ZIP_STORED),
}


def snapshot(root: Path) -> dict[str, bytes | None]:
    """Every folder (None) and file (its bytes) below ROOT by relative path."""
    tree: dict[str, bytes | None] = {}
    for folder, dirs, files in os.walk(root):
        for name in dirs:
            tree[(Path(folder) / name).relative_to(root).as_posix() + "/"] = None
        for name in files:
            path = Path(folder) / name
            tree[path.relative_to(root).as_posix()] = path.read_bytes()
    return tree


class PeerArchiveCases:
    """Test cases for a unittest.TestCase; the class defines run_extract."""

    def run_extract(self, archive: Path, destination: Path) -> tuple[int, list[str]]:
        """Runs `setupkit extract ARCHIVE DESTINATION/`: exit code, output lines."""
        raise NotImplementedError

    @classmethod
    def setUpClass(cls):
        cls.work = Path(tempfile.mkdtemp(prefix="brisolan-peers-"))
        make_source(cls.work / "source")

    @classmethod
    def tearDownClass(cls):
        for folder, dirs, files in os.walk(cls.work):
            for name in dirs + files:
                os.chmod(Path(folder) / name, 0o755)
        shutil.rmtree(cls.work, ignore_errors=True)

    def check_peer(self, tool: str) -> None:
        archive = self.work / f"{tool}.zip"
        PACKERS[tool](self.work / "source", archive)
        theirs = self.work / f"bsdtar-{tool}"
        theirs.mkdir()
        subprocess.run(["bsdtar", "-xf", str(archive), "-C", str(theirs)], check=True)
        ours = self.work / f"ours-{tool}"
        code, lines = self.run_extract(archive, ours)
        self.assertEqual((code, lines[-1:]), (0, ["result 1"]), lines)
        figures = [int(line.split()[1]) for line in lines if line.startswith("progress ")]
        self.assertEqual(figures[-1:], [100])
        self.assertEqual(figures, sorted(figures))
        mine, reference = snapshot(ours), snapshot(theirs)
        self.assertEqual(sorted(mine), sorted(reference))
        for name, data in reference.items():
            self.assertEqual(mine[name], data, f"bytes of {name}")
            if data is not None:
                self.assertTrue(os.access(ours / name, os.W_OK), f"{name} left read-only")

    def test_info_zip(self):
        self.check_peer("zip")

    def test_bsdtar(self):
        self.check_peer("bsdtar")

    def test_7z(self):
        self.check_peer("7z")

    def test_python_zipfile(self):
        self.check_peer("python")


def output_lines(stdout: bytes) -> list[str]:
    """Standard output as lines, whether they end with LF or CR LF."""
    return stdout.decode("ascii", "replace").replace("\r\n", "\n").splitlines()
