"""The setup window's texts as its program shows them: the stub's captions,
read from app/window_texts.txt, and the setup's own words (buttons,
messages) in each language, read from app/languages/words_TAG.txt, the
tables the build turns into the program's window_texts.h and word_sets.h.
The tests take every such text from here, so a changed text is changed in
one place."""
from __future__ import annotations

import re
from functools import cache
from pathlib import Path

APP = Path(__file__).resolve().parents[2] / "app"
WINDOW_TEXTS = APP / "window_texts.txt"
_LINE = re.compile(r'^([A-Za-z][A-Za-z0-9]*)\s+"(.*)"\s*$')  # as make_texts_header.py reads it


@cache
def _texts(table: Path) -> dict[str, str]:
    texts = {}
    for line in table.read_text(encoding="utf-8").splitlines():
        if match := _LINE.match(line):
            texts[match.group(1)] = match.group(2)
    return texts


def words_table(language: str) -> Path:
    return APP / "languages" / f"words_{language}.txt"


def window_text(name: str, language: str = "zh-CN") -> str:
    """The text that window_texts.txt, or the words of LANGUAGE, name NAME
    ("noRoomText"), taken literally; a KeyError naming NAME when neither
    has it."""
    for table in (words_table(language), WINDOW_TEXTS):
        if name in _texts(table):
            return _texts(table)[name]
    raise KeyError(f"{name} is not in {WINDOW_TEXTS} nor in {words_table(language)}")


def message_title(name: str = "Brisolan", language: str = "zh-CN") -> str:
    """The title of the setup's message boxes for the product NAME."""
    return name + window_text("messageTitleEnd", language)
