#!/usr/bin/python3
"""A setup program made for unattended and per-user installs, as setupkit
build --product makes it from the stub, read back: the options record
after the window look (none without the keys, so those bytes stay), the
manifest asking asInvoker for scope = "user" and requireAdministrator
otherwise; and `setupkit winget-manifest` on it: the three files valid
against the package manager's schemas (1.10.0, tests/support/winget-schemas),
the installer's SHA-256 that of the file, the refusals of a setup made
without unattended and of a product without a licence, each naming the key
and writing nothing.

Usage: unattended_program_test.py STUB.exe ARCHIVE SETUPKIT SCHEMAS
"""
import hashlib
import json
import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import jsonschema
import pefile
import yaml

import case_report
import pe_sections

STUB, ARCHIVE, SETUPKIT, SCHEMAS = sys.argv[1:5]
del sys.argv[1:5]

RT_MANIFEST = 24
LOOK_TAG = b"WINLOOK\0"
OPTIONS_TAG = b"OPTIONS\0"


def execution_level(image: Path) -> str:
    pe = pefile.PE(str(image))
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id != RT_MANIFEST:
            continue
        data = kind.directory.entries[0].directory.entries[0].data.struct
        text = pe.get_data(data.OffsetToData, data.Size).decode("utf-8")
        return re.search(r'requestedExecutionLevel level="([^"]+)"', text).group(1)
    raise AssertionError("no manifest")


class UnattendedProgramTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        cls.root = Path(cls.work.name)
        cls.programs = {}
        for label, keys in {"plain": 'license = "MIT"\n',
                            "unattended": 'unattended = true\nlicense = "Proprietary"\n',
                            "per-user": 'unattended = true\nscope = "user"\nlicense = "MIT"\n'}.items():
            product = cls.root / f"{label}.toml"
            product.write_text('company = "Nordwind GmbH"\nname = "Nordwind"\n'
                               'description = "Nordwind, the weather tool"\n' + keys, encoding="utf-8")
            program = cls.root / f"{label}.exe"
            done = subprocess.run([SETUPKIT, "build", "--product", product, "--stub", STUB, ARCHIVE,
                                   "-o", program], capture_output=True)
            assert done.returncode == 0, done.stderr.decode()
            cls.programs[label] = (product, program)

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def rest_after_segment(self, label):
        return pe_sections.payload_segment_and_rest(self.programs[label][1].read_bytes())[1]

    def test_the_options_record_follows_the_look_only_when_a_key_sets_it(self):
        for label, record in {"plain": b"",
                              "unattended": OPTIONS_TAG + b"unattended\0" b"1\0",
                              "per-user": OPTIONS_TAG + b"unattended\0" b"1\0scope\0user\0"}.items():
            with self.subTest(label):
                rest = self.rest_after_segment(label)
                self.assertTrue(rest.startswith(LOOK_TAG))
                self.assertEqual(rest.endswith(record) and OPTIONS_TAG in rest, bool(record))
                if record:
                    self.assertEqual(rest.count(OPTIONS_TAG), 1)

    def test_a_per_user_setup_asks_for_no_elevation(self):
        self.assertEqual(execution_level(self.programs["per-user"][1]), "asInvoker")
        self.assertEqual(execution_level(self.programs["unattended"][1]), "requireAdministrator")
        self.assertEqual(execution_level(Path(STUB)), "requireAdministrator")

    def winget(self, label, output, *extra, product=None):
        given, program = self.programs[label]
        return subprocess.run([SETUPKIT, "winget-manifest", "--product", product or given, program,
                               "--url", "https://nordwind.example/download/Setup.exe", "-o", output,
                               *extra], capture_output=True)

    def test_winget_manifest_writes_three_files_the_schemas_take(self):
        schemas = {kind: json.loads((Path(SCHEMAS) / f"manifest.{kind}.1.10.0.json").read_text())
                   for kind in ("version", "installer", "defaultLocale")}
        for label, scope, identifier in (("unattended", "machine", ()),
                                         ("per-user", "user", ("--identifier", "Nordwind.Weather"))):
            with self.subTest(label):
                output = self.root / f"manifest-{label}"
                output.mkdir()
                done = self.winget(label, output, *identifier)
                self.assertEqual(done.returncode, 0, done.stderr.decode())
                name = identifier[1] if identifier else "NordwindGmbH.Nordwind"
                files = {"version": output / f"{name}.yaml",
                         "installer": output / f"{name}.installer.yaml",
                         "defaultLocale": output / f"{name}.locale.en-US.yaml"}
                self.assertEqual(sorted(output.iterdir()), sorted(files.values()))
                documents = {}
                for kind, path in files.items():
                    documents[kind] = yaml.safe_load(path.read_text(encoding="utf-8"))
                    jsonschema.validate(documents[kind], schemas[kind])
                    print(f"{path.name}: valid against manifest.{kind}.1.10.0.json")
                installer = documents["installer"]
                sha256 = hashlib.sha256(self.programs[label][1].read_bytes()).hexdigest().upper()
                self.assertEqual(installer["Installers"],
                                 [{"Architecture": "x86",
                                   "InstallerUrl": "https://nordwind.example/download/Setup.exe",
                                   "InstallerSha256": sha256}])
                self.assertEqual(installer["InstallerType"], "exe")
                self.assertEqual(installer["Scope"], scope)
                self.assertEqual(installer["InstallerSwitches"],
                                 {"Silent": "/S", "SilentWithProgress": "/S",
                                  "InstallLocation": "/D=<INSTALLPATH>"})
                self.assertEqual({c["InstallerReturnCode"]: c["ReturnResponse"]
                                  for c in installer["ExpectedReturnCodes"]},
                                 {1: "cancelledByUser", 2: "invalidParameter", 4: "diskFull"})
                locale = documents["defaultLocale"]
                self.assertEqual((locale["Publisher"], locale["ShortDescription"], locale["License"]),
                                 ("Nordwind GmbH", "Nordwind, the weather tool",
                                  "Proprietary" if label == "unattended" else "MIT"))
                for document in documents.values():
                    self.assertEqual((document["PackageIdentifier"], document["PackageVersion"]),
                                     (name, "1.0.0.0"))

    def test_winget_manifest_refuses_naming_the_key_and_writes_nothing(self):
        no_license = self.root / "no-license.toml"
        no_license.write_text("unattended = true\n", encoding="utf-8")
        for label, product, key in (("plain", None, "unattended = true"),
                                    ("unattended", no_license, "license")):
            with self.subTest(label):
                output = self.root / f"refused-{label}"
                output.mkdir()
                done = self.winget(label, output, product=product)
                self.assertEqual(done.returncode, 1)
                self.assertIn(key, done.stderr.decode())
                self.assertIn("nothing was written", done.stderr.decode())
                self.assertEqual(list(output.iterdir()), [])


if __name__ == "__main__":
    case_report.main()
