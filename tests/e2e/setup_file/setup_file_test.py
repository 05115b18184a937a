#!/usr/bin/python3
"""The setup program's own file under Wine: the stub alone says it carries
no product and ends with a nonzero code; a setup file with one byte of its
archive changed says it is damaged, writes nothing and stays on the
choose-location screen; one signed with a throwaway certificate (openssl,
osslsigncode) verifies against it and installs to the end."""
import os
import shutil
import subprocess
import tempfile
from pathlib import Path

import pe_sections
from setup_run import PREFERRED, PROGRAM, SetupRun, tree_differences
from window_texts import window_text
from wine_harness import E2ETest, poll_until

ARCHIVE = Path(os.environ.get("BRISOLAN_PRODUCT_ARCHIVE", "build/win32/payload/sample-product.zip"))
FATAL_TITLE = "Brisolan Setup"  # the platform's fatal message box


class SetupFileTest(E2ETest):
    def setUp(self):
        super().setUp()
        self.folder = Path(tempfile.mkdtemp(prefix="brisolan-setup-file."))
        self.addCleanup(shutil.rmtree, self.folder, True)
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

        run = SetupRun.start(self.session, self.drive, starter=self.start, program=unsigned)
        run.install()
        run.wait_finished()
        run.finish()
        self.assertEqual(run.wait_exit(), 0)
        for process in poll_until(lambda: self.session.processes("Kelvoro.exe"), bool, timeout=30):
            process.kill()
        self.assertEqual(tree_differences(ARCHIVE, self.drive / "Brisolan", only_archive=False), [])


if __name__ == "__main__":
    import case_report
    case_report.main()
