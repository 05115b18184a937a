#!/usr/bin/python3
"""The built program image read with a PE reader: machine and subsystem, no
time stamp and no build folder named in it, only system DLLs imported, and its resources: the manifest
(exactly its elements, nothing more), the version block (values from
app/version.h), the icon group DEFAULT_ICON first with its two 48 x 48
images; and its payload section: the stub's bytes kept, the constants
segment carrying the product archive as the last section, read-only, its
size the segment's, nothing after it, and the image checksum set; and its
size: everything but the product archive under 1 MB, each section at a
page boundary in the file.

Usage: program_image_test.py PROGRAM.exe VERSION_HEADER STUB.exe ARCHIVE SETUPKIT
"""
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

import pefile

import case_report

PROGRAM, VERSION_HEADER, STUB, ARCHIVE, SETUPKIT = sys.argv[1:6]
del sys.argv[1:6]

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
# Code, libraries, pictures, resources and headers: the image but the archive
# (1 MB read as 10^6 bytes, the stricter reading; cmake/ImageSize.cmake says
# how the build stays under it).
PROGRAM_LIMIT = 1_000_000
PAGE = 4096
# DLLs every Windows system has in System32; a static build imports nothing else.
SYSTEM_DLLS = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "shell32.dll", "ole32.dll", "oleaut32.dll",
    "comctl32.dll", "comdlg32.dll", "advapi32.dll", "shlwapi.dll", "msvcrt.dll", "uxtheme.dll",
    "msimg32.dll", "version.dll", "winmm.dll", "ws2_32.dll", "uuid.dll",
}


def version_header():
    text = open(VERSION_HEADER, encoding="utf-8").read()
    return dict(re.findall(r'#define[ \t]+(BRISOLAN_\w+)[ \t]+"?(.*?)"?[ \t]*$', text, re.M))


class ImageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.pe = pefile.PE(PROGRAM)
        cls.version = version_header()

    def resource_entries(self, type_id):
        for entry in self.pe.DIRECTORY_ENTRY_RESOURCE.entries:
            if entry.id == type_id:
                return entry.directory.entries
        self.fail("no resources of type %d" % type_id)

    def resource_data(self, entry):
        """(language, bytes) of each language of a named or numbered resource."""
        out = []
        for language in entry.directory.entries:
            rva, size = language.data.struct.OffsetToData, language.data.struct.Size
            out.append((language.id, self.pe.get_data(rva, size)))
        return out


class HeaderTest(ImageTest):
    def test_is_a_gui_program_for_i386_without_time_stamps(self):
        self.assertEqual(self.pe.FILE_HEADER.Machine, 0x014C)
        self.assertEqual(self.pe.OPTIONAL_HEADER.Subsystem, 2)  # Windows GUI
        self.assertEqual(self.pe.FILE_HEADER.TimeDateStamp, 0)
        self.assertEqual(self.pe.DIRECTORY_ENTRY_RESOURCE.struct.TimeDateStamp, 0)

    def test_names_no_folder_of_the_build(self):
        top = os.path.dirname(os.path.dirname(os.path.abspath(VERSION_HEADER))).encode()
        image = open(PROGRAM, "rb").read()
        self.assertNotIn(top, image)
        self.assertNotIn(b"/build/deps/", image)

    def test_imports_only_system_dlls(self):
        imported = {entry.dll.decode().lower() for entry in self.pe.DIRECTORY_ENTRY_IMPORT}
        self.assertIn("kernel32.dll", imported)
        self.assertEqual(imported - SYSTEM_DLLS, set())


class SizeTest(ImageTest):
    def test_everything_but_the_archive_is_under_a_megabyte(self):
        image, archive = os.path.getsize(PROGRAM), os.path.getsize(ARCHIVE)
        self.assertGreater(image, archive, "the image carries the whole archive")
        sections = ", ".join("%s %d" % (section.Name.rstrip(b"\0").decode(), section.SizeOfRawData)
                             for section in self.pe.sections)
        self.assertLess(image - archive, PROGRAM_LIMIT, "sections: " + sections)

    def test_sections_start_at_page_boundaries_in_the_file(self):
        # Wine maps a section from the file only from a page-aligned offset and
        # copies any other into private memory: the archive's size again.
        for section in self.pe.sections:
            if section.SizeOfRawData:
                self.assertEqual(section.PointerToRawData % PAGE, 0,
                                 section.Name.rstrip(b"\0").decode())


class ManifestTest(ImageTest):
    def manifest(self):
        entries = self.resource_entries(RT_MANIFEST)
        self.assertEqual([e.id for e in entries], [1])
        data = self.resource_data(entries[0])
        self.assertEqual([language for language, _ in data], [0])  # neutral
        return data[0][1]

    def test_declaration_and_exact_elements(self):
        text = self.manifest()
        self.assertTrue(text.startswith(
            b'<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'), text[:80])
        root = ET.fromstring(text)
        self.assertEqual(root.tag, ASM_V1 + "assembly")
        self.assertEqual(root.attrib, {"manifestVersion": "1.0"})
        self.assertEqual([child.tag for child in root],
                         [ASM_V1 + "assemblyIdentity", ASM_V1 + "dependency",
                          ASM_V3 + "trustInfo"])
        identity = root[0].attrib
        self.assertEqual((identity["type"], identity["processorArchitecture"]), ("win32", "x86"))
        self.assertEqual(identity["version"], self.version["BRISOLAN_VERSION_TEXT"])
        self.assertEqual(set(identity), {"type", "name", "version", "processorArchitecture"})
        self.assertEqual([e.tag for e in root[1].iter()][1:],
                         [ASM_V1 + "dependentAssembly", ASM_V1 + "assemblyIdentity"])
        self.assertEqual(root.find(ASM_V1 + "dependency/" + ASM_V1 + "dependentAssembly/" +
                                   ASM_V1 + "assemblyIdentity").attrib, {
            "type": "win32", "name": "Microsoft.Windows.Common-Controls", "version": "6.0.0.0",
            "processorArchitecture": "x86", "publicKeyToken": "6595b64144ccf1df",
            "language": "*"})
        self.assertEqual([e.tag for e in root[2].iter()],
                         [ASM_V3 + t for t in ("trustInfo", "security", "requestedPrivileges",
                                               "requestedExecutionLevel")])
        self.assertEqual(root[2][0][0][0].attrib,
                         {"level": "requireAdministrator", "uiAccess": "false"})

    def test_declares_no_os_list_and_no_dpi_awareness(self):
        text = self.manifest()
        for word in (b"compatibility", b"supportedOS", b"dpiAware", b"dpiAwareness",
                     b"windowsSettings", b"application"):
            self.assertNotIn(word, text)


class VersionTest(ImageTest):
    def test_fixed_part(self):
        entries = self.resource_entries(RT_VERSION)
        self.assertEqual([e.id for e in entries], [1])
        self.assertEqual([language for language, _ in self.resource_data(entries[0])], [0x0804])
        fixed = self.pe.VS_FIXEDFILEINFO[0]
        v = [int(self.version["BRISOLAN_VERSION_" + p]) for p in ("MAJOR", "MINOR", "PATCH", "BUILD")]
        self.assertEqual(v, [1, 0, 0, 0])
        packed = ((v[0] << 16) | v[1], (v[2] << 16) | v[3])
        self.assertEqual((fixed.FileVersionMS, fixed.FileVersionLS), packed)
        self.assertEqual((fixed.ProductVersionMS, fixed.ProductVersionLS), packed)
        self.assertEqual((fixed.FileFlagsMask, fixed.FileFlags, fixed.FileOS, fixed.FileType,
                          fixed.FileSubtype, fixed.FileDateMS, fixed.FileDateLS),
                         (0, 0, 4, 1, 0, 0, 0))

    def test_one_string_table_and_translation(self):
        tables, translations = [], []
        for info in self.pe.FileInfo[0]:
            tables += getattr(info, "StringTable", [])
            for var in getattr(info, "Var", []):
                translations.append(var.entry)
        self.assertEqual([t.LangID for t in tables], [b"080404B0"])
        strings = {k.decode(): v.decode() for k, v in tables[0].entries.items()}
        self.assertEqual(strings["FileVersion"], "1.0.0.0")
        self.assertEqual(strings["ProductVersion"], "1.0.0.0")
        self.assertEqual(strings["ProductName"], "Brisolan （PC版）_Setup...")
        for key in ("FileDescription", "Comments", "CompanyName", "LegalCopyright"):
            self.assertIn(self.version["BRISOLAN_MAKER"], strings[key], key)
        self.assertEqual(translations, [{b"Translation": "0x0804 0x04b0"}])


class PayloadSectionTest(ImageTest):
    SCN_INITIALIZED_DATA, SCN_READ, SCN_WRITE, SCN_EXECUTE = 0x40, 0x40000000, 0x80000000, 0x20000000

    def test_the_segment_is_the_last_read_only_section_and_nothing_follows(self):
        image = open(PROGRAM, "rb").read()
        archive = open(ARCHIVE, "rb").read()
        last = self.pe.sections[-1]
        self.assertEqual(last.Name.rstrip(b"\0"), b".payload")
        self.assertEqual(last.Characteristics, self.SCN_INITIALIZED_DATA | self.SCN_READ)
        segment = image[last.PointerToRawData:last.PointerToRawData + last.Misc_VirtualSize]
        # Ten texts, the archive as a byte block, the double 5.0 last.
        texts = segment.split(b"\0", 10)
        self.assertEqual(texts[2], b"D:\\Brisolan")
        block = texts[10]
        self.assertEqual(struct.unpack("<iI", block[:8]), (1, len(archive)))
        self.assertTrue(block[8:8 + len(archive)] == archive, "the archive as supplied")
        self.assertEqual(block[8 + len(archive):], struct.pack("<d", 5.0))
        self.assertEqual(len(image), last.PointerToRawData + last.SizeOfRawData, "nothing after it")
        self.assertEqual(last.SizeOfRawData % self.pe.OPTIONAL_HEADER.FileAlignment, 0)
        self.assertEqual(image[last.PointerToRawData + last.Misc_VirtualSize:],
                         b"\0" * (last.SizeOfRawData - last.Misc_VirtualSize), "zeros to the alignment")

    def test_keeps_the_stubs_bytes_but_the_fields_the_section_changes(self):
        stub = open(STUB, "rb").read()
        image = open(PROGRAM, "rb").read()
        stub_pe = pefile.PE(STUB, fast_load=True)
        self.assertEqual([s.Name for s in stub_pe.sections], [s.Name for s in self.pe.sections[:-1]])
        changed = {i for i in range(len(stub)) if stub[i] != image[i]}
        optional = stub_pe.OPTIONAL_HEADER.get_file_offset()
        new_header = stub_pe.sections[-1].get_file_offset() + 40
        allowed = ({stub_pe.FILE_HEADER.get_file_offset() + 2, stub_pe.FILE_HEADER.get_file_offset() + 3}
                   | set(range(optional + 8, optional + 12)) | set(range(optional + 56, optional + 60))
                   | set(range(optional + 64, optional + 68)) | set(range(new_header, new_header + 40)))
        self.assertEqual(changed - allowed, set())

    def test_is_what_the_makers_setupkit_build_makes_of_the_stub_and_archive(self):
        with tempfile.TemporaryDirectory() as folder:
            made = os.path.join(folder, "BrisolanSetup.exe")
            done = subprocess.run([SETUPKIT, "build", "--stub", STUB, ARCHIVE, "-o", made],
                                  capture_output=True)
            self.assertEqual(done.returncode, 0, done.stderr.decode())
            self.assertTrue(open(made, "rb").read() == open(PROGRAM, "rb").read(),
                            "the build's program differs from setupkit build's")

    def test_records_the_image_checksum(self):
        self.assertNotEqual(self.pe.OPTIONAL_HEADER.CheckSum, 0)
        self.assertEqual(self.pe.OPTIONAL_HEADER.CheckSum, self.pe.generate_checksum())


class IconTest(ImageTest):
    def test_default_icon_is_the_first_group_with_two_48_pixel_bitmaps(self):
        groups = self.resource_entries(RT_GROUP_ICON)
        self.assertEqual(str(groups[0].name), "DEFAULT_ICON")
        data = self.resource_data(groups[0])
        self.assertEqual([language for language, _ in data], [0])
        group = data[0][1]
        reserved, kind, count = struct.unpack("<HHH", group[:6])
        self.assertEqual((reserved, kind, count), (0, 1, 2))
        images = {e.id: self.resource_data(e)[0][1] for e in self.resource_entries(RT_ICON)}
        depths = []
        for i in range(count):
            width, height, colours, _, planes, bits, size, icon_id = struct.unpack(
                "<BBBBHHIH", group[6 + 14 * i:20 + 14 * i])
            self.assertEqual((width, height, planes), (48, 48, 1))
            dib = images[icon_id]
            self.assertEqual(len(dib), size)
            header_size, dib_width, dib_height, _, dib_bits = struct.unpack("<IiiHH", dib[:16])
            self.assertEqual((header_size, dib_width, dib_height, dib_bits), (40, 48, 96, bits))
            palette = 256 * 4 if bits == 8 else 0
            self.assertEqual(size, 40 + palette + 48 * 48 * bits // 8 + 48 * 4 * 2,
                             "bitmap and AND mask")
            if bits == 8:
                self.assertEqual(colours, 0, "256 colours")
            depths.append(bits)
        self.assertEqual(depths, [8, 32])


if __name__ == "__main__":
    case_report.main()
