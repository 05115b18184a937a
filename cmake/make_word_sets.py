#!/usr/bin/env python3
"""Writes a C++ header of the setup's word sets, one per language, from their
readable tables.

usage: make_word_sets.py OUTPUT NAMESPACE TABLE...

Each TABLE is read as make_texts_header.py reads a table of texts; every
table must have the same names in the same order, the first being `tag`
(the language's tag, "zh-CN"). The header declares `struct Words` with one
`const char*` member per name, in that order, and `kWordSets`, one Words
per table in the order given: the first is the setup's own language.
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_texts_header import escaped, fail, read_texts, write_header  # noqa: E402


def main(argv):
    if len(argv) < 4:
        fail("usage: make_word_sets.py OUTPUT NAMESPACE TABLE...")
    output_path, namespace, table_paths = argv[1], argv[2], argv[3:]
    tables = [read_texts(path) for path in table_paths]
    names = [name for name, _, _ in tables[0]]
    if not names or names[0] != "tag":
        fail("%s: the first text must be the language's tag" % table_paths[0])
    for path, table in zip(table_paths[1:], tables[1:]):
        other = [name for name, _, _ in table]
        if other != names:
            missing = sorted(set(names) - set(other))
            extra = sorted(set(other) - set(names))
            fail("%s: not the names of %s in their order (missing: %s; extra: %s)"
                 % (path, table_paths[0], ", ".join(missing) or "none", ", ".join(extra) or "none"))
    lines = ["// One language's words, code page 936.", "struct Words {"]
    lines += ["  const char* %s;" % name for name in names]
    lines += ["};", "", "inline constexpr Words kWordSets[] = {"]
    for table in tables:
        lines.append("    {")
        lines += ['        "%s",  // "%s"' % (escaped(encoded), text) for _, text, encoded in table]
        lines.append("    },")
    lines.append("};")
    write_header(output_path, namespace, lines, [Path(p).name for p in table_paths],
                 "make_word_sets.py")


if __name__ == "__main__":
    main(sys.argv)
