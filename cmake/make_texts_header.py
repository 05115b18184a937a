#!/usr/bin/env python3
"""Writes a C++ header of texts as code page 936 bytes, from their readable form.

usage: make_texts_header.py TEXTS OUTPUT NAMESPACE

TEXTS is a table of texts, UTF-8, one `name "text"` a line, the text taken
literally (a backslash is a backslash); '#' starts a comment line. Each text
becomes `inline constexpr char name[]` in NAMESPACE, its bytes escaped and its
readable form in a comment beside it, in the table's order; `kTexts`
lists them in that order.
"""
import re
import sys
from pathlib import Path

LINE = re.compile(r'^([A-Za-z][A-Za-z0-9]*)\s+"(.*)"\s*$')


def fail(message):
    sys.stderr.write("make_texts_header: %s\n" % message)
    sys.exit(1)


def read_texts(path):
    texts = []
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            match = LINE.match(line)
            if not match:
                fail('%s:%d: expected: name "text"' % (path, number))
            name, text = match.groups()
            try:
                encoded = text.encode("gbk")
            except UnicodeEncodeError:
                fail("%s:%d: %s has no code page 936 form" % (path, number, name))
            if b"\0" in encoded:
                fail("%s:%d: %s holds a NUL" % (path, number, name))
            texts.append((name, text, encoded))
    return texts


def escaped(data):
    # Three-digit octal escapes end by themselves, whatever follows them.
    return "".join(chr(b) if 0x20 <= b < 0x7F and b not in b'"\\?' else "\\%03o" % b
                   for b in data)


def write_header(output_path, namespace, body, sources, script="make_texts_header.py"):
    """Writes the header OUTPUT_PATH: BODY's lines inside NAMESPACE, under a
    line naming SOURCES and SCRIPT, replacing the file in one step."""
    lines = ["// Generated from %s by %s: do not edit." % (", ".join(sources), script),
             "#pragma once", "", "namespace %s {" % namespace, ""]
    lines += body + ["", "}  // namespace %s" % namespace, ""]
    output = Path(output_path)
    temporary = output.with_suffix(output.suffix + ".tmp")
    temporary.write_text("\n".join(lines), encoding="utf-8")
    temporary.replace(output)


def main(argv):
    if len(argv) != 4:
        fail("usage: make_texts_header.py TEXTS OUTPUT NAMESPACE")
    texts_path, output_path, namespace = argv[1:]
    texts = read_texts(texts_path)
    lines = []
    for name, text, encoded in texts:
        lines.append('inline constexpr char %s[] = "%s";  // "%s"' % (name, escaped(encoded), text))
    lines += ["", "inline constexpr const char* kTexts[] = {"]
    lines += ["    %s," % name for name, _, _ in texts]
    lines += ["};"]
    write_header(output_path, namespace, lines, [Path(texts_path).name])


if __name__ == "__main__":
    main(sys.argv)
