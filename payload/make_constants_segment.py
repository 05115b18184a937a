#!/usr/bin/env python3
"""Writes the assembler source of the setup program's constants segment.

usage: make_constants_segment.py TEXTS ARCHIVE OUTPUT

TEXTS is the readable table of stored texts (UTF-8, one `name "text"` a
line); ARCHIVE is the product archive, carried as it is through .incbin;
OUTPUT is the .S file to write. The segment holds, back to back with no
padding: each text as code page 936 bytes and a NUL, the archive as a byte
block (dimension count 1, signed 32-bit element count, the bytes), and the
double 5.0 as its last item. It lies in .rdata on Windows and .rodata on ELF.
"""
import os
import re
import struct
import sys

LINE = re.compile(r'^([A-Za-z][A-Za-z0-9]*)\s+"(.*)"\s*$')
PROGRESS_STEP = 5.0  # pixels the progress bar grows by at each step


def fail(message):
    sys.stderr.write("make_constants_segment: %s\n" % message)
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


def byte_lines(data):
    for start in range(0, len(data), 16):
        yield "        .byte " + ",".join("0x%02x" % b for b in data[start:start + 16])


def main(argv):
    if len(argv) != 4:
        fail("usage: make_constants_segment.py TEXTS ARCHIVE OUTPUT")
    texts_path, archive_path, output_path = argv[1:]
    texts = read_texts(texts_path)
    try:
        archive_size = os.path.getsize(archive_path)
    except OSError as error:
        fail("cannot read the archive %s: %s" % (archive_path, error.strerror))
    if archive_size >= 2**31:
        fail("the archive %s is %d bytes; a byte block holds fewer than 2^31"
             % (archive_path, archive_size))
    incbin_path = os.path.abspath(archive_path).replace("\\", "\\\\").replace('"', '\\"')

    out = [
        "/* The setup program's constants segment. Written by",
        " * payload/make_constants_segment.py from payload/setup_texts.txt and",
        " * the product archive: edit those, not this file. */",
        "#if defined(_WIN32)",
        '        .section .rdata,"dr"',
        "#else",
        '        .section .rodata,"a"',
        "#endif",
        "#define SYMBOL_GLUE2(prefix, name) prefix##name",
        "#define SYMBOL_GLUE(prefix, name) SYMBOL_GLUE2(prefix, name)",
        "#define SYMBOL(name) SYMBOL_GLUE(__USER_LABEL_PREFIX__, name)",
        "        .globl SYMBOL(brisolan_constants_length)",
        "        .p2align 2",
        "SYMBOL(brisolan_constants_length):",
        "        .long .Lsegment_end - SYMBOL(brisolan_constants_segment)",
        "        .globl SYMBOL(brisolan_constants_segment)",
        "SYMBOL(brisolan_constants_segment):",
    ]
    for number, (name, text, encoded) in enumerate(texts, 1):
        out.append("/* %d %s: \"%s\" */" % (number, name, text.replace("*/", "* /")))
        out.extend(byte_lines(encoded + b"\0"))
    out += [
        "/* %d payloadArchive: dimension count 1, element count, the archive */" % (len(texts) + 1),
        "        .long 1",
        "        .long .Larchive_end - .Larchive_start",
        ".Larchive_start:",
        '        .incbin "%s"' % incbin_path,
        ".Larchive_end:",
        "/* %d progressStep: %r as a little-endian IEEE 754 double */" % (len(texts) + 2, PROGRESS_STEP),
    ]
    out.extend(byte_lines(struct.pack("<d", PROGRESS_STEP)))
    out += [
        ".Lsegment_end:",
        "#if defined(__ELF__)",
        '        .section .note.GNU-stack,"",@progbits',
        "#endif",
        "",
    ]
    temporary = output_path + ".tmp"
    with open(temporary, "w", encoding="utf-8") as source:
        source.write("\n".join(out))
    os.replace(temporary, output_path)


if __name__ == "__main__":
    main(sys.argv)
