"""The hostile archive corpus through `setupkit extract`.

HostileCorpusCases is a mixin for a unittest.TestCase class that says how to
write the corpus (write_corpus: runs write_hostile_corpus into a folder) and
how to run `setupkit extract` (run_extract), and how a name the archive holds
in code page 936 appears on the Linux side (linux_name). Each case runs in a
root of its own holding the archive, the current directory and a destination
four levels down; afterwards the destination must hold exactly the defined
tree, the result must be the defined one, and nothing may exist in the root
outside the destination. At the end the places an absolute or drive-relative
name would reach are searched for the escape marker.
Python 3 standard library only.
"""
from __future__ import annotations

import os
import shutil
import tempfile
from dataclasses import dataclass
from pathlib import Path

ESCAPE_MARKER = "hostile-escape.txt"
DESTINATION = Path("l1/l2/l3/dest")


@dataclass
class HostileCase:
    file: str
    result: int
    label: str
    tree: dict[bytes, bytes | None]  # code page 936 path -> bytes (None: not fixed)


def read_manifest(folder: Path) -> list[HostileCase]:
    cases = []
    for line in (folder / "manifest.tsv").read_text().splitlines():
        file, result, label, *paths = line.split("\t")
        tree = {}
        for item in paths:
            path, _, content = item.partition("=")
            raw = bytes.fromhex(path)
            tree[raw] = bytes.fromhex(content) if content or raw.endswith(b"/") else None
            if raw.endswith(b"/"):
                tree[raw] = b""
        cases.append(HostileCase(file, int(result), label, tree))
    return cases


def markers_under(tree: Path) -> list[str]:
    """The escape markers anywhere below tree. Other tests of the session
    make and remove their folders in the same prefix meanwhile: a folder that
    is gone before it is read is skipped (os.walk passes over it), where
    Path.rglob would fail the test."""
    return [os.path.join(folder, ESCAPE_MARKER)
            for folder, folders, files in os.walk(tree)
            if ESCAPE_MARKER in files or ESCAPE_MARKER in folders]


def walk(root: Path) -> dict[bytes, bytes]:
    """Everything below ROOT as relative '/' byte paths (directories end in
    '/' and map to b"")."""
    found = {}
    base = os.fsencode(root)
    for folder, dirs, files in os.walk(base):
        relative = os.path.relpath(folder, base)
        prefix = b"" if relative == b"." else relative + b"/"
        for name in dirs:
            found[prefix + name + b"/"] = b""
        for name in files:
            found[prefix + name] = Path(os.fsdecode(os.path.join(folder, name))).read_bytes()
    return found


class HostileCorpusCases:
    # Folders whose top level, and trees searched whole, for the marker.
    escape_places: list[Path] = [Path("/")]
    escape_trees: list[Path] = []

    def write_corpus(self, folder: Path) -> None:
        raise NotImplementedError

    def run_extract(self, archive: Path, destination: Path, cwd: Path) -> tuple[int, list[str]]:
        raise NotImplementedError

    def linux_name(self, name: bytes) -> bytes:
        return name

    def setUp(self):
        super().setUp()
        self.work = Path(tempfile.mkdtemp(prefix="brisolan-hostile-"))
        self.addCleanup(self._remove_work)

    def _remove_work(self):
        for folder, dirs, files in os.walk(self.work):
            for name in dirs + files:
                try:
                    os.chmod(os.path.join(folder, name), 0o755)
                except OSError:
                    pass
        shutil.rmtree(self.work, ignore_errors=True)

    def test_every_case_extracts_as_defined_and_stays_inside(self):
        corpus = self.work / "corpus"
        corpus.mkdir()
        self.write_corpus(corpus)
        cases = read_manifest(corpus)
        self.assertGreater(len(cases), 40)
        allowed = {b"archive.zip", b"cwd/"} | {
            os.fsencode(str(Path(*DESTINATION.parts[:n]))) + b"/"
            for n in range(1, len(DESTINATION.parts) + 1)}
        inside = os.fsencode(str(DESTINATION)) + b"/"
        for number, case in enumerate(cases):
            with self.subTest(case=case.label):
                root = self.work / f"case-{number:03d}"
                (root / "cwd").mkdir(parents=True)
                (root / DESTINATION.parent).mkdir(parents=True)
                shutil.copyfile(corpus / case.file, root / "archive.zip")
                code, lines = self.run_extract(root / "archive.zip", root / DESTINATION,
                                               root / "cwd")
                self.assertEqual(lines[-1:], [f"result {case.result}"], lines)
                self.assertEqual(code, 0 if case.result == 1 else 1)
                found = walk(root)
                strays = [p for p in found if p not in allowed and not p.startswith(inside)]
                self.assertEqual(strays, [], "created outside the destination")
                tree = {p[len(inside):]: b for p, b in found.items()
                        if p.startswith(inside) and p != inside}
                expected = {self.linux_name(p): b for p, b in case.tree.items()}
                self.assertEqual(sorted(tree), sorted(expected))
                for path, content in expected.items():
                    if content is not None:
                        self.assertEqual(tree[path], content, path)
        hits = [place / ESCAPE_MARKER for place in [*self.escape_places, self.work.parent]]
        hits = [str(p) for p in hits if p.exists()]
        for tree in self.escape_trees:
            hits += markers_under(tree)
        self.assertEqual(hits, [], "escape marker found outside the case roots")
