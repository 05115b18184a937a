#!/usr/bin/python3
"""scripts/check-layers: this tree keeps the layer map of docs/architecture.md,
and in a small tree under the same map each planted wrong include is named
(file, line, include) while the includes the map allows pass."""
import subprocess
import tempfile
import unittest
from pathlib import Path

import case_report

TOP = Path(__file__).resolve().parents[3]
CHECK = TOP / "scripts" / "check-layers"

# (file, include line, what the check must say, or None when it is allowed).
CASES = [
    ("app/flow/startup.cc", '#include "segment/constants_segment.h"', None),
    ("app/main_win32.cc", '#include "platform/win32/application.h"', None),
    ("app/main_win32.cc", '#include "segment/image_constants.h"', None),
    ("platform/win32/file_commands.cc", '#include "image/image_file_check.h"', None),
    ("platform/win32/file_commands.cc", "#include <windows.h>", None),
    ("unzip/inflate_ahead.cc", "#include <libdeflate.h>", None),
    ("tests/unit/app/anything_test.cc", '#include "maker/files/file_bytes.h"', None),
    ("app/flow/startup.cc", '#include "maker/files/file_bytes.h"',
     "app/flow/startup.cc:1: #include \"maker/files/file_bytes.h\": app/ may not use maker/files/file_bytes.h"),
    ("app/flow/install.cc", '#include "segment/image_constants.h"',
     "app/flow/install.cc:1: #include \"segment/image_constants.h\": only app/main_win32.cc"),
    ("platform/write_file.cc", '#include "image/pe_image.h"',
     "platform/write_file.cc:1: #include \"image/pe_image.h\": platform/ may not use image/pe_image.h"),
    ("image/pe_image.cc", '#include "unzip/zip_layout.h"',
     "image/pe_image.cc:1: #include \"unzip/zip_layout.h\": image/ may not use"),
    ("platform/write_file.cc", "#include <windows.h>",
     "platform/write_file.cc:1: #include <windows.h>: only files or folders named win32"),
    ("unzip/entry_stream.cc", "#include <png.h>",
     "unzip/entry_stream.cc:1: #include <png.h>: unzip/ may not use that library"),
    # maker/'s rooms are rows of their own: a room uses the rooms below it, not above.
    ("maker/product_file/product_image.cc", '#include "maker/program_image/stub_writer.h"', None),
    ("maker/archive/archive_check.cc", '#include "maker/program_image/stub_writer.h"',
     "maker/archive/archive_check.cc:1: #include \"maker/program_image/stub_writer.h\": "
     "maker/archive/ may not use maker/program_image/stub_writer.h"),
    ("maker/loose_file.cc", '#include "port/port.h"',
     "maker/loose_file.cc: in no layer of the table"),
    ("newfolder/thing.cc", '#include "port/port.h"',
     "newfolder/thing.cc: in no layer of the table"),
]


def run_check(top: Path) -> subprocess.CompletedProcess:
    return subprocess.run([str(CHECK), str(top)], capture_output=True, text=True, timeout=120)


def planted_tree(root: Path, file: str, line: str) -> None:
    (root / "docs").mkdir()
    (root / "docs" / "architecture.md").write_bytes((TOP / "docs" / "architecture.md").read_bytes())
    source = root / file
    source.parent.mkdir(parents=True, exist_ok=True)
    source.write_text(line + "\n", encoding="utf-8")


class LayerMapTest(unittest.TestCase):
    def test_this_tree_keeps_the_map(self):
        result = run_check(TOP)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_each_planted_include_is_named_and_allowed_ones_pass(self):
        for file, line, said in CASES:
            with self.subTest(file=file, line=line), tempfile.TemporaryDirectory() as tmp:
                planted_tree(Path(tmp), file, line)
                result = run_check(Path(tmp))
                if said is None:
                    self.assertEqual(result.returncode, 0, result.stdout)
                else:
                    self.assertEqual(result.returncode, 1, result.stdout)
                    self.assertIn(said, result.stdout)

    def test_a_table_it_cannot_read_is_an_error_not_a_pass(self):
        with tempfile.TemporaryDirectory() as tmp:
            planted_tree(Path(tmp), "app/flow/startup.cc", '#include "port/port.h"')
            doc = Path(tmp) / "docs" / "architecture.md"
            doc.write_text(doc.read_text(encoding="utf-8").replace("## The layers", "## Layers"),
                           encoding="utf-8")
            result = run_check(Path(tmp))
            self.assertEqual(result.returncode, 2, result.stdout)


if __name__ == "__main__":
    case_report.main()
