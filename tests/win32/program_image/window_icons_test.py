#!/usr/bin/python3
"""The program's window takes DEFAULT_ICON as its big (32 x 32) and small
(16 x 16) icons, showing the artwork (a blue disc with a white arrow on a
transparent ground), not a stock icon.

On Windows a test would send the window WM_GETICON. Wine 8 answers a
WM_GETICON sent from another process with failure (SendMessageTimeout
returns 0, error 6), so this test reads what Wine's X11 driver made of the
window's WM_SETICON calls: the _NET_WM_ICON property of the window, which
lists each icon as width, height and ARGB pixels.

Usage: window_icons_test.py PROGRAM.exe
"""
import subprocess
import sys

import wine_harness
from wine_harness import E2ETest, Window, poll_until

PROGRAM = sys.argv.pop(1)
DISC = (0x1E, 0x6F, 0xD9)
ARROW = (0xFF, 0xFF, 0xFF)


def icons_of(window: Window) -> dict[tuple[int, int], list[int]]:
    """{(width, height): ARGB pixels, top row first} from _NET_WM_ICON."""
    done = subprocess.run(["xprop", "-id", str(window.id), "-notype", "32c", "_NET_WM_ICON"],
                          env=window.session.env, capture_output=True, text=True, timeout=30,
                          check=True)
    _, _, numbers = done.stdout.partition("=")
    values = [int(word) for word in numbers.replace(",", " ").split()]
    icons = {}
    while len(values) >= 2:
        width, height = values[0], values[1]
        icons[(width, height)] = values[2:2 + width * height]
        values = values[2 + width * height:]
    return icons


def near(argb: int, rgb: tuple[int, int, int], tolerance: int = 48) -> bool:
    channels = ((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF)
    return all(abs(a - b) <= tolerance for a, b in zip(channels, rgb))


class WindowIconsTest(E2ETest):
    def program_window(self) -> Window:
        self.start(self.session.bin / PROGRAM)
        return poll_until(lambda: self.session.search("--onlyvisible", "--class", f"^{PROGRAM}$"),
                          timeout=20, what=f"window of {PROGRAM}", interval=0.2)[0]

    def test_big_and_small_icons_are_the_application_icon(self):
        icons = icons_of(self.program_window())
        self.assertEqual(sorted(icons), [(16, 16), (32, 32)])
        for size in (32, 16):
            with self.subTest(size=size):
                pixels = icons[(size, size)]
                at = lambda fx, fy: pixels[int(fy * size) * size + int(fx * size)]
                self.assertEqual(at(0, 0) >> 24, 0, "the corner is transparent")
                self.assertTrue(near(at(0.5, 0.15), DISC), "%08X: the disc" % at(0.5, 0.15))
                self.assertTrue(near(at(0.5, 0.4), ARROW), "%08X: the arrow" % at(0.5, 0.4))
                self.assertEqual(at(0.5, 0.4) >> 24, 0xFF)


if __name__ == "__main__":
    wine_harness.main()
