#!/usr/bin/python3
"""Writes the stub's linker script: the linker's own default script (read
from `ld --verbose` on standard input) with the resource section moved to
the end, after the base relocations, so that setupkit build can replace the
stub's resources whole (maker/program_image/stub_resources.h).

Usage: ld --verbose | stub_layout.py OUTPUT.ld
"""
import sys

RULE = "=" * 50 + "\n"


def main():
    text = sys.stdin.read()
    parts = text.split(RULE)
    if len(parts) != 3:
        sys.exit("stub_layout.py: no default script in the linker's --verbose output")
    script = parts[1]
    start = script.find("  .rsrc BLOCK")
    end = script.find("  .reloc BLOCK")
    after = script.find("  .stab BLOCK")
    if not 0 <= start < end < after:
        sys.exit("stub_layout.py: the script has no .rsrc before .reloc before .stab")
    resources = script[start:end]
    script = script[:start] + script[end:after] + resources + script[after:]
    header = "/* The linker's default script with .rsrc moved after .reloc (cmake/stub_layout.py). */\n"
    with open(sys.argv[1], "w") as out:
        out.write(header + script)


if __name__ == "__main__":
    main()
