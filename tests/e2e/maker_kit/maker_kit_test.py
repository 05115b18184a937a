#!/usr/bin/python3
"""The maker's kits of make dist, as a new maker uses them: each archive
unpacked into an empty folder outside the build tree; a small product tree
(its own Bin/Kelvoro.exe, a name in code page 936, a folder two levels down)
turned into a setup program with the one command, by the Linux setupkit and
by setupkit.exe under Wine, which give the same bytes; that program installs
the tree under Wine byte for byte and starts its program.

usage: maker_kit_test.py DIST_FOLDER
"""
import shutil
import subprocess
import sys
import tarfile
import tempfile
import zipfile
from pathlib import Path

import case_report
from setup_run import PREFERRED, PRODUCT_TITLE, SetupRun
from wine_harness import E2ETest, poll_until

DIST = Path(sys.argv.pop(1))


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
    return files


def installed_files(root: Path) -> dict[str, bytes]:
    return {str(path.relative_to(root)): path.read_bytes() for path in root.rglob("*") if path.is_file()}


class MakerKitTest(E2ETest):
    def setUp(self):
        super().setUp()
        self.folder = Path(tempfile.mkdtemp(prefix="brisolan-maker."))
        self.addCleanup(shutil.rmtree, self.folder, True)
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

    def test_one_command_on_linux_and_on_windows_makes_a_setup_that_installs_the_tree(self):
        linux = self.unpacked("*-linux-x86_64.tar.gz")
        windows = self.unpacked("*-windows.zip")
        self.assertEqual(sorted(p.name for p in linux.iterdir()),
                         ["BrisolanSetup-stub.exe", "README.txt", "setupkit"])
        self.assertEqual(sorted(p.name for p in windows.iterdir()),
                         ["BrisolanSetup-stub.exe", "README.txt", "setupkit.exe"])
        product = self.folder / "my product"
        files = product_tree(product, (self.session.bin / "Kelvoro.exe").read_bytes())
        archive = self.folder / "product.zip"

        def host(*args):
            done = subprocess.run([linux / "setupkit", *map(str, args)], capture_output=True,
                                  cwd=self.folder)
            self.assertEqual(done.returncode, 0, done.stderr.decode())
        (self.folder / "from-tree").mkdir()
        host("build", product, "-o", self.folder / "from-tree" / "BrisolanSetup.exe")
        host("pack", product, archive)
        host("build", archive, "-o", self.folder / "host.exe")

        built = self.session.run(windows / "setupkit.exe", "build",
                                 self.session.windows_path(archive), "-o",
                                 self.session.windows_path(self.folder / "windows.exe"), timeout=120)
        self.assertEqual(built.code, 0, built.stderr.decode("gbk", "replace"))
        self.assertTrue((self.folder / "windows.exe").read_bytes() == (self.folder / "host.exe").read_bytes(),
                        "setupkit.exe build gives other bytes than setupkit build")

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
