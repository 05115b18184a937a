#!/usr/bin/env python3
"""Writes the C++ header of code page 936's double-byte characters, for the
conversion that needs no system tables (code_page_936_table.cc), as
code_page_936_entries.h.

usage: make_code_page_936_table.py OUTPUT

The table is Python's gbk codec (the one the stored texts are written with)
and what code page 936 adds to it: the euro sign as the single byte 0x80,
U+F8F5 as 0xFF, and the private-use characters from U+E000 on, given in turn
to the user-defined areas (rows AA-AF and F8-FE with trail bytes A1-FE, then
rows A1-A7 with trail bytes 40-A0) and then, in code order, to every other
double-byte code that has no character. ASCII is left out: it is its own
code. Each entry is a code point (all lie in the Basic Multilingual Plane)
and its code, sorted by code point.
"""
import sys
from pathlib import Path


TRAILS = [t for t in range(0x40, 0xFF) if t != 0x7F]


def codes(leads, trails):
    return [lead << 8 | trail for lead in leads for trail in trails]


def has_character(code):
    try:
        code.to_bytes(2, "big").decode("gbk")
        return True
    except UnicodeDecodeError:
        return False


def private_use():
    """The private-use characters' codes, U+E000 first."""
    areas = (codes(range(0xAA, 0xB0), range(0xA1, 0xFF)) + codes(range(0xF8, 0xFF), range(0xA1, 0xFF))
             + codes(range(0xA1, 0xA8), [t for t in range(0x40, 0xA1) if t != 0x7F]))
    taken = set(areas)
    holes = [c for c in codes(range(0x81, 0xFF), TRAILS) if c not in taken and not has_character(c)]
    return [(0xE000 + i, code) for i, code in enumerate(areas + holes)]


def entries():
    found = [(0x20AC, 0x80), (0xF8F5, 0xFF)] + private_use()
    for point in range(0x80, 0x10000):
        if 0xD800 <= point < 0xE000:
            continue
        try:
            code = chr(point).encode("gbk")
        except UnicodeEncodeError:
            continue
        found.append((point, int.from_bytes(code, "big")))
    return sorted(found)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_code_page_936_table.py OUTPUT")
    table = entries()
    lines = [
        "// Written by maker/text/make_code_page_936_table.py: do not edit.",
        "#pragma once",
        "",
        "#include <cstdint>",
        "",
        "namespace maker::cp936 {",
        "",
        "struct Entry {",
        "  std::uint16_t point;",
        "  std::uint16_t code;",
        "};",
        "",
        "inline constexpr Entry kEntries[] = {",
    ]
    row = []
    for point, code in table:
        row.append("{0x%04X, 0x%04X}," % (point, code))
        if len(row) == 6:
            lines.append("    " + " ".join(row))
            row = []
    if row:
        lines.append("    " + " ".join(row))
    lines += ["};", "", "}  // namespace maker::cp936", ""]
    text = "\n".join(lines)
    output = Path(sys.argv[1])
    if not output.exists() or output.read_text() != text:
        output.parent.mkdir(parents=True, exist_ok=True)
        output.write_text(text)


if __name__ == "__main__":
    main()
