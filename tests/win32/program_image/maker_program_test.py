#!/usr/bin/python3
"""A maker's program image, as setupkit build --product makes it from the
stub, read back with a PE reader: the version block and the icon group
through the image's own resource directory, the manifest and every other
resource as the stub has them, the resources laid out in the stub's last
section before the payload (no second copy), the flow's texts in the
constants segment and the window look record after it; the image's
properties as program_image_test checks them (page-aligned sections, the
payload last, the checksum right) and signable. The template's values give
the stub's own resources; without --product the program is the stub with
the segment added, as before.

Usage: maker_program_test.py STUB.exe ARCHIVE SETUPKIT
"""
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import pefile

import case_report
import pe_sections
from product_assets import icon_file, solid_png

STUB, ARCHIVE, SETUPKIT = sys.argv[1:4]
del sys.argv[1:4]

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
PAGE = 4096
LOOK_TAG = b"WINLOOK\0"


def resources(pe):
    """(type, name, language) -> bytes, names as text, numbers as ints."""
    out = {}
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        for name in kind.directory.entries:
            for language in name.directory.entries:
                data = language.data.struct
                key = (kind.id, str(name.name) if name.name is not None else name.id, language.id)
                out[key] = pe.get_data(data.OffsetToData, data.Size)
    return out


def version_strings(pe):
    tables = [t for info in pe.FileInfo[0] for t in getattr(info, "StringTable", [])]
    return {k.decode(): v.decode() for k, v in tables[0].entries.items()}, [t.LangID for t in tables]


class MakerProgramTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        root = Path(cls.work.name)
        cls.icon, cls.icon_images = icon_file([16, 32, 48])
        (root / "maker.ico").write_bytes(cls.icon)
        cls.logo = solid_png(120, 40)
        (root / "maker-logo.png").write_bytes(cls.logo)
        (root / "maker.toml").write_text("""
name = "Nordwind 工具"
program = "Bin\\\\Kelvoro.exe"
version = "3.14.15.9265"
product_name = "Nordwind 工具 (PC版)"
description = "Nordwind setup"
company = "Nordwind GmbH"
copyright = "(C) 2026 Nordwind"
comments = "Für Nordwind"
icon = "maker.ico"
logo = "maker-logo.png"
title = "Nordwind 安装"
hint = "第三版"
folder_dialog_title = "选择文件夹"
[promo]
show = false
label = "看看"
link1 = { text = "主页", url = "https://nordwind.example/" }
""", encoding="utf-8")
        cls.program = cls.build(root / "maker.exe", "--product", root / "maker.toml")
        template = subprocess.run([SETUPKIT, "product-template"], capture_output=True, check=True).stdout
        (root / "template.toml").write_bytes(template)
        cls.template_program = cls.build(root / "template.exe", "--product", root / "template.toml")
        cls.plain_program = cls.build(root / "plain.exe")
        cls.pe = pefile.PE(data=cls.program)
        cls.stub_pe = pefile.PE(STUB)
        cls.root = root

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    @staticmethod
    def build(output, *args):
        done = subprocess.run([SETUPKIT, "build", *map(str, args), "--stub", STUB, ARCHIVE, "-o", output],
                              capture_output=True)
        assert done.returncode == 0, done.stderr.decode()
        return Path(output).read_bytes()

    def test_the_version_block_holds_the_makers_values(self):
        fixed = self.pe.VS_FIXEDFILEINFO[0]
        packed = ((3 << 16) | 14, (15 << 16) | 9265)
        self.assertEqual((fixed.FileVersionMS, fixed.FileVersionLS), packed)
        self.assertEqual((fixed.ProductVersionMS, fixed.ProductVersionLS), packed)
        self.assertEqual((fixed.FileFlagsMask, fixed.FileFlags, fixed.FileOS, fixed.FileType),
                         (0, 0, 4, 1))
        strings, tables = version_strings(self.pe)
        self.assertEqual(tables, [b"080404B0"])
        self.assertEqual(strings, {
            "Comments": "Für Nordwind", "CompanyName": "Nordwind GmbH",
            "FileDescription": "Nordwind setup", "FileVersion": "3.14.15.9265",
            "LegalCopyright": "(C) 2026 Nordwind", "ProductName": "Nordwind 工具 (PC版)",
            "ProductVersion": "3.14.15.9265"})
        self.assertEqual([k for k in resources(self.pe) if k[0] == RT_VERSION], [(RT_VERSION, 1, 0x0804)])

    def test_default_icon_is_the_icon_files_images_and_the_first_group(self):
        found = resources(self.pe)
        groups = [k for k in found if k[0] == RT_GROUP_ICON]
        self.assertEqual(groups, [(RT_GROUP_ICON, "DEFAULT_ICON", 0)])
        group = found[groups[0]]
        self.assertEqual(struct.unpack("<HHH", group[:6]), (0, 1, 3))
        images = []
        for i in range(3):
            width, height, _, _, planes, bits, size, icon_id = struct.unpack(
                "<BBBBHHIH", group[6 + 14 * i:20 + 14 * i])
            image = found[(RT_ICON, icon_id, 0)]
            self.assertEqual((planes, bits, size), (1, 32, len(image)))
            images.append(image)
        self.assertEqual(images, self.icon_images)
        self.assertEqual(len([k for k in found if k[0] == RT_ICON]), 3, "the stub's images are gone")

    def test_the_manifest_is_the_stubs_with_the_products_identity(self):
        # NAME.Setup, of "Nordwind 工具" what an assembly name may hold.
        self.assertEqual({k: v for k, v in resources(self.pe).items() if k[0] == RT_MANIFEST},
                         {k: v.replace(b'name="Brisolan.Setup"', b'name="Nordwind.Setup"')
                          for k, v in resources(self.stub_pe).items() if k[0] == RT_MANIFEST})

    def test_the_template_gives_the_stubs_own_resources(self):
        self.assertEqual(resources(pefile.PE(data=self.template_program)), resources(self.stub_pe))

    def test_the_resources_replace_the_stubs_last_section_before_the_payload(self):
        names = [s.Name.rstrip(b"\0") for s in self.pe.sections]
        self.assertEqual(names, [s.Name.rstrip(b"\0") for s in self.stub_pe.sections] + [b".payload"])
        self.assertEqual(names[-2], b".rsrc")
        rsrc = self.pe.sections[-2]
        directory = self.pe.OPTIONAL_HEADER.DATA_DIRECTORY[2]
        self.assertEqual((directory.VirtualAddress, directory.Size), (rsrc.VirtualAddress, rsrc.Misc_VirtualSize))
        stub_rsrc = self.stub_pe.sections[-1]
        self.assertEqual(self.program[:stub_rsrc.PointerToRawData], self.stub_prefix(stub_rsrc),
                         "every stub byte before its resources, but the header fields")
        self.assertNotIn(self.stub_pe.get_data(stub_rsrc.VirtualAddress, stub_rsrc.Misc_VirtualSize)[:64],
                         self.program[rsrc.PointerToRawData:], "a copy of the stub's resources")
        for section in self.pe.sections:
            if section.SizeOfRawData:
                self.assertEqual(section.PointerToRawData % PAGE, 0, section.Name)
        last = self.pe.sections[-1]
        self.assertEqual(len(self.program), last.PointerToRawData + last.SizeOfRawData, "nothing after the payload")
        self.assertEqual(self.pe.OPTIONAL_HEADER.CheckSum, self.pe.generate_checksum())

    def stub_prefix(self, stub_rsrc):
        """The stub's bytes before its resources with the header fields a
        new resource section and the payload section change taken from the
        program."""
        stub = bytearray(open(STUB, "rb").read()[:stub_rsrc.PointerToRawData])
        program = self.program
        optional = self.stub_pe.OPTIONAL_HEADER.get_file_offset()
        table = self.stub_pe.sections[0].get_file_offset()
        changed = [range(self.stub_pe.FILE_HEADER.get_file_offset() + 2, self.stub_pe.FILE_HEADER.get_file_offset() + 4),
                   range(optional + 8, optional + 12), range(optional + 56, optional + 60),
                   range(optional + 64, optional + 68), range(optional + 96 + 16 + 4, optional + 96 + 24),
                   range(stub_rsrc.get_file_offset() + 8, stub_rsrc.get_file_offset() + 12),
                   range(stub_rsrc.get_file_offset() + 16, stub_rsrc.get_file_offset() + 20),
                   range(table + 40 * len(self.stub_pe.sections), table + 40 * (len(self.stub_pe.sections) + 1))]
        for span in changed:
            for i in span:
                stub[i] = program[i]
        return bytes(stub)

    def test_the_payload_carries_the_makers_texts_and_look(self):
        texts, rest = pe_sections.payload_segment_and_rest(self.program)
        self.assertEqual(texts[0], "选择文件夹".encode("gbk"))
        self.assertEqual(texts[2], "D:\\Nordwind 工具".encode("gbk"))
        self.assertEqual(texts[4], "C:\\Program Files (x86)\\Nordwind 工具".encode("gbk"))
        self.assertEqual(texts[5], "\\Nordwind 工具.lnk".encode("gbk"))
        self.assertEqual(texts[6], b"\\Bin\\Kelvoro.exe")
        self.assertEqual(texts[8], "Nordwind 工具".encode("gbk"))
        self.assertTrue(rest.startswith(LOOK_TAG), rest[:16])
        fields = rest[len(LOOK_TAG):].split(b"\0", 7)
        self.assertEqual(fields[:7], ["Nordwind 安装".encode("gbk"), "第三版".encode("gbk"), "看看".encode("gbk"),
                                      "主页".encode("gbk"), b"https://nordwind.example/",
                                      b"Pirstell", b""])
        shown, tail = fields[7][0], fields[7][1:]
        self.assertEqual(shown, 0, "the promotion row hidden")
        self.assertEqual(struct.unpack("<iI", tail[:8]), (1, len(self.logo)))
        self.assertEqual(tail[8:], self.logo)

    def test_without_a_product_file_the_program_is_the_stub_and_the_segment(self):
        stub = open(STUB, "rb").read()
        pe = pefile.PE(data=self.plain_program)
        last = pe.sections[-1]
        self.assertEqual(self.plain_program[last.PointerToRawData:], self.expected_plain_payload(last))
        self.assertEqual(resources(pe), resources(self.stub_pe))
        self.assertEqual(len(self.plain_program), len(stub) + last.SizeOfRawData)

    def expected_plain_payload(self, last):
        segment = pe_sections.payload_segment(self.plain_program)
        self.assertEqual(segment.archive, open(ARCHIVE, "rb").read())
        self.assertEqual(segment.texts[2], b"D:\\Brisolan")
        return self.plain_program[last.PointerToRawData:]

    def test_the_makers_program_can_be_signed(self):
        key, cert = self.root / "maker.key", self.root / "maker.pem"
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                        "-keyout", key, "-out", cert, "-subj", "/CN=Nordwind test maker",
                        "-addext", "extendedKeyUsage=codeSigning"], check=True, capture_output=True)
        signed = self.root / "maker-signed.exe"
        subprocess.run(["osslsigncode", "sign", "-certs", cert, "-key", key, "-n", "Nordwind",
                        "-in", self.root / "maker.exe", "-out", signed], check=True, capture_output=True)
        verified = subprocess.run(["osslsigncode", "verify", "-CAfile", cert, "-in", signed],
                                  capture_output=True)
        self.assertEqual(verified.returncode, 0, verified.stdout.decode() + verified.stderr.decode())
        pe = pefile.PE(str(signed))
        self.assertEqual(pe.OPTIONAL_HEADER.CheckSum, pe.generate_checksum())
        self.assertEqual(resources(pe), resources(self.pe))


if __name__ == "__main__":
    case_report.main()
