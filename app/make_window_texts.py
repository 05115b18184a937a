#!/usr/bin/env python3
"""Writes window_texts.h: the setup window's texts as code page 936 bytes.

usage: make_window_texts.py TEXTS OUTPUT

TEXTS has the form of the constants segment's text table (one `name "text"`
a line, UTF-8, '#' starts a comment line) and is read by the same reader.
Each text becomes `inline constexpr char name[]` with its bytes escaped and
its readable form in a comment beside it.
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "payload"))
from make_constants_segment import fail, read_texts  # noqa: E402


def escaped(data):
    # Three-digit octal escapes end by themselves, whatever follows them.
    return "".join(chr(b) if 0x20 <= b < 0x7F and b not in b'"\\?' else "\\%03o" % b
                   for b in data)


def main(argv):
    if len(argv) != 3:
        fail("usage: make_window_texts.py TEXTS OUTPUT")
    lines = ["// Generated from window_texts.txt by make_window_texts.py: do not edit.",
             "#pragma once", "", "namespace app::texts {", ""]
    for name, text, encoded in read_texts(argv[1]):
        lines.append('inline constexpr char %s[] = "%s";  // "%s"' % (name, escaped(encoded), text))
    lines += ["", "}  // namespace app::texts", ""]
    Path(argv[2]).write_text("\n".join(lines), encoding="utf-8")


if __name__ == "__main__":
    main(sys.argv)
