"""The X pointer's current shape on a display, read through the XFixes
extension (libXfixes, with ctypes): what the user sees, whatever program set
it. Wine turns a Windows program's cursor into an X cursor; for the system's
own cursors it picks the X cursor theme's images by name ("left_ptr" for the
arrow, "hand2" for the pointing hand)."""
from __future__ import annotations

import ctypes
from ctypes import POINTER, Structure, c_char_p, c_short, c_ulong, c_ushort, c_void_p
from dataclasses import dataclass


class _CursorImage(Structure):  # XFixesCursorImage
    _fields_ = [("x", c_short), ("y", c_short), ("width", c_ushort), ("height", c_ushort),
                ("xhot", c_ushort), ("yhot", c_ushort), ("cursor_serial", c_ulong),
                ("pixels", POINTER(c_ulong)), ("atom", c_ulong), ("name", c_char_p)]


@dataclass(frozen=True)
class PointerShape:
    name: str                 # the X cursor's name ("" when it has none)
    width: int
    height: int
    hot_spot: tuple[int, int]
    pixels: tuple[int, ...]   # 0xAARRGGBB, rows top-down

    def top_opaque_row(self) -> int:
        """The first row with a pixel that is at least half opaque."""
        for y in range(self.height):
            if any(self.pixels[y * self.width + x] >> 24 >= 128 for x in range(self.width)):
                return y
        return -1


def pointer_shape(display: str) -> PointerShape:
    """The shape the pointer has now on DISPLAY (":12")."""
    x11 = ctypes.CDLL("libX11.so.6")
    xfixes = ctypes.CDLL("libXfixes.so.3")
    x11.XOpenDisplay.restype = c_void_p
    x11.XOpenDisplay.argtypes = [c_char_p]
    x11.XCloseDisplay.argtypes = [c_void_p]
    x11.XFree.argtypes = [c_void_p]
    xfixes.XFixesGetCursorImage.restype = POINTER(_CursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [c_void_p]
    connection = x11.XOpenDisplay(display.encode())
    if not connection:
        raise OSError(f"cannot open the X display {display}")
    try:
        image = xfixes.XFixesGetCursorImage(connection)
        if not image:
            raise OSError(f"the X server of {display} gives no cursor image")
        try:
            c = image.contents
            # XFixes hands the pixels out as longs, 32 bits of ARGB each.
            pixels = tuple(c.pixels[i] & 0xFFFFFFFF for i in range(c.width * c.height))
            return PointerShape((c.name or b"").decode(errors="replace"), c.width, c.height,
                                (c.xhot, c.yhot), pixels)
        finally:
            x11.XFree(image)
    finally:
        x11.XCloseDisplay(connection)
