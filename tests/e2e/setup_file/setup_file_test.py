#!/usr/bin/python3
"""The setup program's own file under Wine: the stub alone says it carries
no product and ends with a nonzero code; a setup file with one byte of its
archive changed, or one whose path takes 260 bytes or more (the system cuts
such a path, so the file cannot be read back), says it is damaged, writes
nothing and stays on the choose-location screen, while one at a path of 259
bytes installs; one signed with a throwaway certificate (openssl,
osslsigncode) verifies against it and installs to the end."""
import os
import shutil
import subprocess
from pathlib import Path

import pe_sections
from setup_run import PREFERRED, PROGRAM, SetupRun, tree_differences
from window_texts import window_text
from wine_harness import E2ETest

ARCHIVE = Path(os.environ.get("BRISOLAN_PRODUCT_ARCHIVE", "build/win32/maker/sample-product.zip"))
FATAL_TITLE = "Brisolan Setup"  # the platform's fatal message box


class SetupFileTest(E2ETest):
    def setUp(self):
        super().setUp()
        self.folder = self.scratch_folder("brisolan-setup-file.")
        self.drive = self.folder / "d"
        self.drive.mkdir()
        self._drives.append("d")

    def copy_of_setup(self, change=None) -> Path:
        """The built setup program copied to a folder of its own, CHANGE
        applied to its bytes."""
        image = bytearray((self.session.bin / PROGRAM).read_bytes())
        if change:
            change(image)
        copy = self.folder / "program" / PROGRAM
        copy.parent.mkdir(exist_ok=True)
        copy.write_bytes(bytes(image))
        return copy

    def copy_at_path_of(self, length: int) -> Path:
        """The built setup program copied to a folder of its own whose
        Windows path, with the file's name, is LENGTH bytes."""
        folder = self.folder / f"long-{length}"
        rest = length - len(self.session.windows_path(folder / PROGRAM))
        self.assertGreaterEqual(rest, 2, "the folder's path is too long already")
        while rest > 0:  # folders of at most 200 bytes, each with its separator
            name = "p" * (min(200, rest - 3) if rest > 201 else rest - 1)
            folder /= name
            rest -= len(name) + 1
        folder.mkdir(parents=True)
        copy = folder / PROGRAM
        shutil.copy(self.session.bin / PROGRAM, copy)
        self.assertEqual(len(self.session.windows_path(copy)), length)
        return copy

    def install_to_the_end(self, run: SetupRun) -> None:
        """Installs through RUN to the finished screen and its end, ends the
        product it starts, and compares the installed tree with the archive."""
        self.assertEqual(run.install_and_end_product(), 0)
        self.assertEqual(tree_differences(ARCHIVE, self.drive / "Brisolan", only_archive=False), [])

    def test_the_stub_alone_says_it_carries_no_product_and_fails(self):
        stub = self.start(self.session.bin / "BrisolanSetup-stub.exe")
        box = self.session.find_window(FATAL_TITLE, timeout=30)
        shown = self.session.run(self.session.bin / "install_report.exe", "message", FATAL_TITLE)
        self.assertEqual(shown.stdout.decode("gbk").strip(), window_text("noProductText"))
        self.assertEqual([w.id for w in self.session.windows_of("BrisolanSetup-stub.exe")], [box.id],
                         "no setup window")
        self.session.xdotool("key", "--window", box.id, "Return")
        self.assertEqual(stub.wait(30), 1)

    def test_one_changed_archive_byte_is_reported_and_nothing_is_written(self):
        def change_one_archive_byte(image):
            segment = pe_sections.payload_segment(bytes(image))
            image[segment.archive_offset + len(segment.archive) // 2] ^= 0x01
        run = SetupRun.start(self.session, self.drive, starter=self.start,
                             program=self.copy_of_setup(change_one_archive_byte))
        self.assertEqual(run.install_directory(), PREFERRED)
        run.install()
        self.assertEqual(run.message(), window_text("damagedSetupText"))
        self.assertEqual(run.controls().screen, "choose-location")
        self.assertEqual(list((self.drive / "Brisolan").iterdir()), [], "nothing written")
        run.dismiss_message()
        self.assertEqual(run.controls().screen, "choose-location")
        run.close()
        self.assertEqual(run.wait_exit(), 0)

    def test_a_program_path_of_260_bytes_or_more_reads_as_a_damaged_setup(self):
        for length in (260, 300):
            with self.subTest(length=length):
                run = SetupRun.start(self.session, self.drive, starter=self.start,
                                     program=self.copy_at_path_of(length))
                run.install()
                self.assertEqual(run.message(), window_text("damagedSetupText"))
                self.assertEqual(run.controls().screen, "choose-location")
                self.assertEqual(list((self.drive / "Brisolan").iterdir()), [], "nothing written")
                run.dismiss_message()
                run.close()
                self.assertEqual(run.wait_exit(), 0)
        with self.subTest(length=259):  # the longest path the system names whole
            self.install_to_the_end(SetupRun.start(self.session, self.drive, starter=self.start,
                                                   program=self.copy_at_path_of(259)))

    def test_a_signed_setup_program_verifies_and_installs(self):
        unsigned = self.copy_of_setup()
        key, cert, signed = self.folder / "key.pem", self.folder / "cert.pem", self.folder / "signed.exe"
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                        "-keyout", key, "-out", cert, "-subj", "/CN=Brisolan test maker",
                        "-addext", "extendedKeyUsage=codeSigning"], check=True, capture_output=True)
        subprocess.run(["osslsigncode", "sign", "-certs", cert, "-key", key, "-n", "Brisolan Setup",
                        "-in", unsigned, "-out", signed], check=True, capture_output=True)
        verified = subprocess.run(["osslsigncode", "verify", "-CAfile", cert, "-in", signed],
                                  capture_output=True)
        self.assertEqual(verified.returncode, 0, verified.stdout.decode() + verified.stderr.decode())
        image = signed.read_bytes()
        offset, recorded, sections = pe_sections.headers(image)
        last = sections[-1]
        self.assertEqual(last.name, ".payload")
        self.assertGreater(len(image), last.raw_pointer + last.raw_size, "the certificate table follows")
        self.assertEqual(recorded, pe_sections.image_checksum(image, offset),
                         "the signing tool sets the checksum over the signed file")
        signed.replace(unsigned)

        self.install_to_the_end(SetupRun.start(self.session, self.drive, starter=self.start,
                                               program=unsigned))


if __name__ == "__main__":
    import case_report
    case_report.main()
