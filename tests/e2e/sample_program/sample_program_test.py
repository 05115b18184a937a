#!/usr/bin/python3
"""The sample product's program under Wine: the Bin/Kelvoro.exe that the
sample archive carries is the one the Windows build made, and, started from
an install directory, it opens a window titled "Brisolan" that shows the
folder it runs from (kelvoro_report.exe reads it), and ends when closed."""
import shutil
import sys
import zipfile
from pathlib import Path

from wine_harness import E2ETest

# The archive the build embeds, and whether it is the sample product (a
# maker's archive carries a Kelvoro.exe of its own).
ARCHIVE = Path(sys.argv.pop(1)) if len(sys.argv) > 1 else None
IS_SAMPLE = sys.argv.pop(1) == "sample" if len(sys.argv) > 1 else False
INSTALL = "C:\\安装 Brisolan"  # a space and code page 936 characters in the path


class SampleProgramTest(E2ETest):
    def install_program(self) -> str:
        built = (self.session.bin / "Kelvoro.exe").read_bytes()
        if IS_SAMPLE:
            with zipfile.ZipFile(ARCHIVE) as archive:
                self.assertEqual(built, archive.read("Bin/Kelvoro.exe"))
        folder = self.session.unix_path(INSTALL + "\\Bin")
        folder.mkdir(parents=True, exist_ok=True)
        self.addCleanup(shutil.rmtree, folder.parent, True)
        (folder / "Kelvoro.exe").write_bytes(built)
        return INSTALL + "\\Bin\\Kelvoro.exe"

    def report(self, *args) -> list[str]:
        result = self.session.run(self.session.bin / "kelvoro_report.exe", *args, timeout=30)
        self.assertEqual(0, result.code, result.stdout)
        return result.stdout.decode("gbk").splitlines()

    def test_carried_program_shows_the_folder_it_runs_from(self):
        program = self.start(self.install_program())
        window = self.session.find_window("Brisolan")
        self.assertTrue(window.shown())
        self.assertEqual(["title Brisolan", f"folder {INSTALL}\\Bin"], self.report("close"))
        self.assertEqual(0, program.wait())


if __name__ == "__main__":
    import case_report
    case_report.main()
