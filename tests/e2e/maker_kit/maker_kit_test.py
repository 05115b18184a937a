#!/usr/bin/python3
"""The maker's kits of make dist, as a new maker uses them: each archive
unpacked into an empty folder outside the build tree; a small product tree
(its own Bin/Kelvoro.exe, a name in code page 936, a folder two levels down,
sub-second times, built with SOURCE_DATE_EPOCH set) turned into a setup program with the one command by each
kit's setupkit: the x86-64 Linux one, the arm64 Linux one under
qemu-aarch64-static and setupkit.exe under Wine, which all give the same
bytes, as does building from an archive made earlier with setupkit pack;
that program installs the tree under Wine byte for byte and starts its
program.

usage: maker_kit_test.py DIST_FOLDER
"""
import os
import subprocess
import sys
import tarfile
import zipfile
from pathlib import Path

import case_report
from setup_run import PREFERRED, PRODUCT_TITLE, SetupRun
from wine_harness import E2ETest, poll_until

DIST = Path(sys.argv.pop(1))
SOURCE_DATE_EPOCH = 1_700_000_000


def product_tree(root: Path, program: bytes) -> dict[str, bytes]:
    files = {
        "Bin/Kelvoro.exe": program,
        "Bin/data/levels/one.dat": bytes(range(256)) * 64,
        "说明.txt": "请先阅读".encode("utf-8"),
        "readme.txt": b"a small product\r\n",
    }
    for name, content in files.items():
        (root / name).parent.mkdir(parents=True, exist_ok=True)
        (root / name).write_bytes(content)
    # Sub-second times, which Wine hands back cut to whole seconds: the kits
    # agree because SOURCE_DATE_EPOCH lies before them all (the builds run
    # with it), so each becomes the epoch.
    for number, path in enumerate(sorted(root.rglob("*"))):
        stamp = (SOURCE_DATE_EPOCH + 1000 + 2 * number) * 10**9 + 123_456_789 * (number + 1)
        os.utime(path, ns=(stamp, stamp))
    return files


def installed_files(root: Path) -> dict[str, bytes]:
    return {str(path.relative_to(root)): path.read_bytes() for path in root.rglob("*") if path.is_file()}


class MakerKitTest(E2ETest):
    def setUp(self):
        super().setUp()
        self.folder = self.scratch_folder("brisolan-maker.")
        self._drives.append("d")

    def unpacked(self, pattern: str) -> Path:
        (archive,) = DIST.glob(pattern)
        target = self.folder / archive.name.split(".tar")[0].removesuffix(".zip")
        target.mkdir()
        if archive.suffix == ".zip":
            with zipfile.ZipFile(archive) as kit:
                kit.extractall(target)
        else:
            with tarfile.open(archive) as kit:
                kit.extractall(target)  # our own archive, made by scripts/dist
        (folder,) = target.iterdir()
        return folder

    def test_each_kit_makes_the_same_setup_which_installs_the_tree(self):
        linux = self.unpacked("*-linux-x86_64.tar.gz")
        arm64 = self.unpacked("*-linux-arm64.tar.gz")
        windows = self.unpacked("*-windows.zip")
        for kit in (linux, arm64):
            self.assertEqual(sorted(p.name for p in kit.iterdir()),
                             ["BrisolanSetup-stub.exe", "README.txt", "setupkit"])
        self.assertEqual(sorted(p.name for p in windows.iterdir()),
                         ["BrisolanSetup-stub.exe", "README.txt", "setupkit.exe"])
        product = self.folder / "my product"
        files = product_tree(product, (self.session.bin / "Kelvoro.exe").read_bytes())
        archive = self.folder / "product.zip"

        epoch = {"SOURCE_DATE_EPOCH": str(SOURCE_DATE_EPOCH)}

        def on_linux(*command):
            done = subprocess.run([*map(str, command)], capture_output=True, cwd=self.folder,
                                  env=dict(os.environ, **epoch))
            self.assertEqual(done.returncode, 0, f"{command[:2]}: {done.stderr.decode()}")
        built = {}
        (self.folder / "from-tree").mkdir()
        on_linux(linux / "setupkit", "build", product, "-o", self.folder / "from-tree" / "BrisolanSetup.exe")
        built["x86-64 Linux, from the tree"] = self.folder / "from-tree" / "BrisolanSetup.exe"
        on_linux(linux / "setupkit", "pack", product, archive)
        on_linux(linux / "setupkit", "build", archive, "-o", self.folder / "from-archive.exe")
        built["x86-64 Linux, from an archive"] = self.folder / "from-archive.exe"
        on_linux("qemu-aarch64-static", arm64 / "setupkit", "build", product, "-o", self.folder / "arm64.exe")
        built["arm64 Linux, from the tree"] = self.folder / "arm64.exe"
        self.session.env.update(epoch)
        try:
            done = self.session.run(windows / "setupkit.exe", "build", self.session.windows_path(product),
                                    "-o", self.session.windows_path(self.folder / "windows.exe"),
                                    timeout=120)
        finally:
            del self.session.env["SOURCE_DATE_EPOCH"]
        self.assertEqual(done.code, 0, done.stderr.decode("gbk", "replace"))
        built["Windows, from the tree"] = self.folder / "windows.exe"

        reference = built["x86-64 Linux, from the tree"].read_bytes()
        for how, program in built.items():
            self.assertTrue(program.read_bytes() == reference,
                            f"{how}: other bytes than the x86-64 Linux setupkit's from the tree")

        drive = self.folder / "d"
        drive.mkdir()
        run = SetupRun.start(self.session, drive, starter=self.start,
                             program=self.folder / "from-tree" / "BrisolanSetup.exe")
        self.assertEqual(run.install_directory(), PREFERRED)
        run.install()
        run.wait_finished()
        run.finish()
        self.assertEqual(run.wait_exit(), 0)
        started = poll_until(lambda: self.session.processes("Kelvoro.exe"), bool, timeout=30)
        self.assertTrue(started, "the installed Bin\\Kelvoro.exe did not start")
        self.session.find_window(PRODUCT_TITLE, timeout=30)
        for process in started:
            process.kill()
        installed = drive / "Brisolan"
        found = installed_files(installed)
        self.assertEqual(sorted(found), sorted(files))
        self.assertTrue(found == files, "the installed tree differs from the product tree")


if __name__ == "__main__":
    case_report.main()
