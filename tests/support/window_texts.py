"""The setup window's texts as its program shows them: captions and
messages, read from app/window_texts.txt, the table the build turns into the
program's window_texts.h. The tests take every such text from here, so a
changed text is changed in one place."""
from __future__ import annotations

import re
from functools import cache
from pathlib import Path

WINDOW_TEXTS = Path(__file__).resolve().parents[2] / "app" / "window_texts.txt"
_LINE = re.compile(r'^([A-Za-z][A-Za-z0-9]*)\s+"(.*)"\s*$')  # as make_texts_header.py reads it


@cache
def _texts() -> dict[str, str]:
    texts = {}
    for line in WINDOW_TEXTS.read_text(encoding="utf-8").splitlines():
        if match := _LINE.match(line):
            texts[match.group(1)] = match.group(2)
    return texts


def window_text(name: str) -> str:
    """The text that window_texts.txt names NAME ("noRoomText"), taken
    literally; a KeyError naming NAME when the table has none."""
    try:
        return _texts()[name]
    except KeyError:
        raise KeyError(f"{name} is not in {WINDOW_TEXTS}") from None
