"""Pictures from the screen and from files, as RGB bytes to compare: a
rectangle of a window in a screenshot, a picture file as ImageMagick decodes
it (not the program's own decoders), and how far two of them differ."""
from __future__ import annotations

import subprocess
from pathlib import Path

from wine_harness import CONVERT

JPEG_TOLERANCE = 4  # two libjpeg builds may round a channel differently


def shot_region(shot, rect) -> bytes:
    """The RGB bytes of RECT (left, top, width, height) of the picture SHOT,
    8 bits a channel."""
    left, top, width, height = rect
    return subprocess.run([CONVERT, str(shot), "-crop", f"{width}x{height}+{left}+{top}",
                           "-depth", "8", "rgb:-"], capture_output=True, check=True,
                          timeout=30).stdout


def region(window, shot, rect) -> bytes:
    """The RGB bytes of RECT (left, top, width, height in the window's client
    area) of WINDOW in the screenshot SHOT, 8 bits a channel."""
    where = window.geometry()
    left, top, width, height = rect
    return shot_region(shot, (where.x + left, where.y + top, width, height))


def decoded(file: Path, channels: str = "rgb") -> bytes:
    """FILE's pixels as ImageMagick decodes them, 8 bits a channel."""
    return subprocess.run([CONVERT, str(file), "-depth", "8", f"{channels}:-"],
                          capture_output=True, check=True, timeout=30).stdout


# The columns at a picture button's left and right that its caption, drawn
# over the picture by the program, never reaches (text_fit::kCaptionMargin).
CAPTION_MARGIN = 8


def beside_caption(rgb: bytes, width: int) -> bytes:
    """The RGB bytes of a WIDTH-wide button's picture outside its caption:
    the CAPTION_MARGIN columns at its left and at its right, row by row."""
    row = width * 3
    out = bytearray()
    for start in range(0, len(rgb), row):
        line = rgb[start:start + row]
        out += line[:CAPTION_MARGIN * 3] + line[row - CAPTION_MARGIN * 3:]
    return bytes(out)


def largest_difference(a: bytes, b: bytes) -> int:
    assert len(a) == len(b), (len(a), len(b))
    return max(abs(x - y) for x, y in zip(a, b))


def pixels(rgb: bytes) -> list[tuple[int, int, int]]:
    return [tuple(rgb[i:i + 3]) for i in range(0, len(rgb), 3)]
