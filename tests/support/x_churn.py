"""Windows that come and go on an X display, as fast as the server takes
given: `x_churn.py :12 0.05` replaces a batch of mapped top-level
windows (titled "churn") by a new one every 0.05 s until it is ended. For tests of code that walks
the window tree while other programs open and close windows."""
from __future__ import annotations

import ctypes
import sys
import time
from ctypes import c_char_p, c_int, c_uint, c_ulong, c_void_p

BATCH = 20


def churn(display: str, pause: float) -> None:
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = c_void_p
    x11.XOpenDisplay.argtypes = [c_char_p]
    x11.XDefaultRootWindow.restype = c_ulong
    x11.XDefaultRootWindow.argtypes = [c_void_p]
    x11.XCreateSimpleWindow.restype = c_ulong
    x11.XCreateSimpleWindow.argtypes = [c_void_p, c_ulong, c_int, c_int, c_uint, c_uint,
                                        c_uint, c_ulong, c_ulong]
    for name in ("XMapWindow", "XDestroyWindow"):
        getattr(x11, name).argtypes = [c_void_p, c_ulong]
    x11.XStoreName.argtypes = [c_void_p, c_ulong, c_char_p]
    x11.XFlush.argtypes = [c_void_p]
    connection = x11.XOpenDisplay(display.encode())
    if not connection:
        sys.exit(f"x_churn: cannot open the X display {display}")
    root = x11.XDefaultRootWindow(connection)
    shown: list[int] = []
    while True:
        batch = [x11.XCreateSimpleWindow(connection, root, 0, 0, 8, 8, 0, 0, 0)
                 for _ in range(BATCH)]
        for window in batch:
            x11.XStoreName(connection, window, b"churn")
            x11.XMapWindow(connection, window)
        for window in shown:
            x11.XDestroyWindow(connection, window)
        x11.XFlush(connection)
        shown = batch
        time.sleep(pause)

if __name__ == "__main__":
    churn(sys.argv[1], float(sys.argv[2]))
