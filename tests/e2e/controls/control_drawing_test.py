#!/usr/bin/python3
"""How BrisolanSetup.exe's controls draw and react under Wine, read from
screenshots: the logo blended over the box's background, the picture
buttons' pictures by pointer state and the install click on release, the
links' hover colour and pointing hand, the browse button's colours by
pointer and activation, and a long install directory cut at the label's
edge. Expected pictures are decoded from app/assets by ImageMagick, not by
the program's own decoders."""
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

import wine_harness
from wine_harness import E2ETest
from window_report import read_report
from x_pointer import pointer_shape

PROGRAM = "BrisolanSetup.exe"
ASSETS = wine_harness.TOP / "app" / "assets"

# Control ids.
FINISH, FRAME, BROWSE, INSTALL, PATH = 0x160117EB, 0x160117E9, 0x160117D6, 0x160117D5, 0x160117D2

# Places in the window's client area (left, top, width, height).
LOGO_BOX = (116, 40, 303, 72)
LOGO_SIZE = (300, 52)
HINT_LABEL = (116, 104, 303, 24)   # lies over the logo box's bottom 8 rows
INSTALL_BUTTON = (142, 181, 250, 50)
FINISH_BUTTON = (160, 144, 220, 80)
CLOSE_BUTTON = (492, 2, 35, 20)
BROWSE_BUTTON = (409, 144, 64, 24)
PATH_LABEL = (64, 144, 344, 24)
LINK1 = (216, 235, 80, 24)

DARK = (47, 47, 47)
BROWSE_FOCUS, BROWSE_HOVER, BROWSE_OUT = (0, 128, 128), (216, 216, 0), (0, 136, 255)
YELLOW, ORANGE, WHITE = (255, 255, 0), (255, 128, 0), (255, 255, 255)
JPEG_TOLERANCE = 4  # two libjpeg builds may round a channel differently

# A folder on C: whose path is far wider than pathLabel; "Brisolan W..." comes
# first in C:'s tree, and the W's strokes reach from the top of a line to its
# bottom wherever the label cuts them.
LONG_FOLDER = "Brisolan " + "W" * 70


def centre(rect):
    left, top, width, height = rect
    return left + width // 2, top + height // 2


def decoded(file: Path, channels: str = "rgb") -> bytes:
    """FILE's pixels as ImageMagick decodes them, 8 bits per channel."""
    return subprocess.run([wine_harness.CONVERT, str(file), "-depth", "8", f"{channels}:-"],
                          capture_output=True, check=True, timeout=30).stdout


def region(window, shot, rect) -> bytes:
    """The RGB bytes of RECT of WINDOW in the screenshot SHOT."""
    where = window.geometry()
    left, top, width, height = rect
    return subprocess.run([wine_harness.CONVERT, str(shot), "-crop",
                           f"{width}x{height}+{where.x + left}+{where.y + top}", "-depth", "8",
                           "rgb:-"], capture_output=True, check=True, timeout=30).stdout


def largest_difference(a: bytes, b: bytes) -> int:
    assert len(a) == len(b), (len(a), len(b))
    return max(abs(x - y) for x, y in zip(a, b))


def pixels(rgb: bytes):
    return [tuple(rgb[i:i + 3]) for i in range(0, len(rgb), 3)]


def blend(channel: int, alpha: int, background: int) -> int:
    return (channel * alpha + background * (255 - alpha)) // 255


class ControlDrawingTest(E2ETest):
    def setUp(self):
        super().setUp()
        # D: is an empty folder of this test: an install goes there and is
        # thrown away with it.
        self.drive = tempfile.mkdtemp(prefix="drawing-d.")
        self.addCleanup(shutil.rmtree, self.drive, True)
        self.map_drive("d", self.drive)

    def start_setup(self):
        self.session.xdotool("mousemove", 0, 0)  # off the window
        program = self.start(self.session.bin / PROGRAM)
        (window,) = self.session.find_windows_of(PROGRAM)
        window.wait_pixel(*BROWSE_BUTTON[:2], BROWSE_FOCUS, self.shot_path("painted"))
        return program, window

    def move(self, window, x, y, settle=0.4):
        self.session.xdotool("mousemove", "--window", window.id, x, y)
        time.sleep(settle)

    def assert_shows(self, window, label, rect, picture: Path, others=(), timeout=5):
        """RECT of the window comes to show PICTURE, and none of OTHERS
        (screenshots named LABEL until it does, or TIMEOUT seconds)."""
        wanted = decoded(picture)
        deadline = time.monotonic() + timeout
        while True:
            seen = region(window, self.screenshot(label), rect)
            if largest_difference(seen, wanted) <= JPEG_TOLERANCE or time.monotonic() > deadline:
                break
            time.sleep(0.2)
        self.assertLessEqual(largest_difference(seen, wanted), JPEG_TOLERANCE,
                             f"{rect} does not show {picture.name}")
        for other in others:
            self.assertGreater(largest_difference(seen, decoded(other)), 64,
                               f"{rect} shows {other.name}")

    def wait_pointer(self, name, timeout=5):
        """The pointer's shape once it is NAME (or after TIMEOUT seconds)."""
        deadline = time.monotonic() + timeout
        while (shape := pointer_shape(self.session.display)).name != name:
            if time.monotonic() > deadline:
                break
            time.sleep(0.1)
        return shape

    def wait_region(self, window, label, rect, done, timeout=5):
        """The pixels of RECT once DONE(pixels) holds (or after TIMEOUT seconds)."""
        deadline = time.monotonic() + timeout
        while not done(seen := pixels(region(window, self.screenshot(label), rect))):
            if time.monotonic() > deadline:
                break
            time.sleep(0.2)
        return seen

    def screen_of(self) -> str:
        report = read_report(self.session)
        self.assertIsNotNone(report)
        shown = {c for c in (FINISH, FRAME, BROWSE, INSTALL, PATH) if report.controls[c]["visible"]}
        screens = {frozenset({BROWSE, INSTALL, PATH}): "choose-location",
                   frozenset({FRAME}): "installing", frozenset({FINISH}): "finished"}
        return screens.get(frozenset(shown), f"mixed {sorted(shown)}")

    def wait_screen(self, screen, timeout):
        deadline = time.monotonic() + timeout
        while (seen := self.screen_of()) != screen and time.monotonic() < deadline:
            time.sleep(0.3)
        self.assertEqual(seen, screen)

    # ---- at start ------------------------------------------------------------------------

    def test_logo_is_blended_over_the_box_background_and_buttons_show_their_pictures(self):
        program, window = self.start_setup()
        # The logo: each pixel blended over RGB 47, 47, 47 exactly.
        width, height = LOGO_SIZE
        left, top = LOGO_BOX[:2]
        rgba = decoded(ASSETS / "logo.png", "rgba")
        expected = [tuple(blend(c, rgba[i + 3], 47) for c in rgba[i:i + 3])
                    for i in range(0, len(rgba), 4)]
        seen = self.wait_region(window, "logo", (left, top, width, height),
                                lambda seen: seen == expected)
        wrong = [(i % width, i // width, got, want, rgba[4 * i + 3])
                 for i, (got, want) in enumerate(zip(seen, expected)) if got != want]
        self.assertEqual(wrong[:5], [], f"{len(wrong)} logo pixels differ (x, y, seen, wanted, alpha)")
        shot = self.screenshot("start")
        alphas = set(rgba[3::4])
        self.assertTrue({0, 255} <= alphas and len(alphas) > 2, "the logo has partial alpha too")

        # Beside it the 3-pixel strip, below it the box's own rows (the
        # hint label covers the last 8): the box background.
        strip = (left + width, top, LOGO_BOX[2] - width, height)
        below = (left, top + height, LOGO_BOX[2], HINT_LABEL[1] - top - height)
        self.assertEqual(set(pixels(region(window, shot, strip))), {DARK})
        self.assertEqual(set(pixels(region(window, shot, below))), {DARK})
        self.assertEqual(below[3], 12)

        # The picture buttons at rest: I1 and C1; the browse button has the focus.
        self.assert_shows(window, "install", INSTALL_BUTTON, ASSETS / "install.jpg",
                          [ASSETS / "install_hover.jpg"])
        self.assert_shows(window, "close", CLOSE_BUTTON, ASSETS / "close.jpg")
        self.assertEqual(window.pixel(*BROWSE_BUTTON[:2], shot), BROWSE_FOCUS)
        window.key("Escape")
        self.assertEqual(program.wait(), 0)

    # ---- picture buttons -------------------------------------------------------------------

    def test_picture_buttons_follow_the_pointer_and_a_drag_off_clicks_nothing(self):
        program, window = self.start_setup()
        install, install_hover = ASSETS / "install.jpg", ASSETS / "install_hover.jpg"
        on_install = centre(INSTALL_BUTTON)
        off = (20, 100)  # the window's background

        self.move(window, *on_install)
        self.assert_shows(window, "install-hover", INSTALL_BUTTON, install_hover,
                          [install])
        self.session.xdotool("mousedown", 1)
        self.assert_shows(window, "install-held", INSTALL_BUTTON, install,
                          [install_hover])
        # Dragged off and released elsewhere: nothing, and I1 again.
        self.move(window, *off)
        self.session.xdotool("mouseup", 1)
        time.sleep(1.5)  # the install handler switches screens at once; give it time
        self.assert_shows(window, "dragged-off", INSTALL_BUTTON, install,
                          [install_hover])
        self.assertEqual(self.screen_of(), "choose-location")

        # The close button: C2 under the pointer, C1 once it is off.
        close, close_hover = ASSETS / "close.jpg", ASSETS / "close_hover.jpg"
        self.move(window, *centre(CLOSE_BUTTON))
        self.assert_shows(window, "close-hover", CLOSE_BUTTON, close_hover, [close])
        self.move(window, *off)
        self.assert_shows(window, "close-off", CLOSE_BUTTON, close, [close_hover])
        window.key("Escape")
        self.assertEqual(program.wait(), 0)

    def test_install_runs_on_release_over_the_install_button(self):
        program, window = self.start_setup()
        self.move(window, *centre(INSTALL_BUTTON))
        self.session.xdotool("click", 1)
        self.wait_screen("installing", 10)
        program.kill()  # the install itself is the install test's concern

    def test_finish_button_shows_f_in_every_state(self):
        # A real install into this test's D: leads to the finished screen.
        program, window = self.start_setup()
        self.move(window, *centre(INSTALL_BUTTON))
        self.session.xdotool("click", 1)
        self.move(window, 20, 100)
        self.wait_screen("finished", 240)
        finish = ASSETS / "finish.jpg"
        # The picture never changes, so waiting for it proves nothing: each
        # state is given time to be drawn before it is looked at.
        self.assert_shows(window, "finish", FINISH_BUTTON, finish)
        self.move(window, *centre(FINISH_BUTTON), settle=1)
        self.assert_shows(window, "finish-hover", FINISH_BUTTON, finish, timeout=0)
        self.session.xdotool("mousedown", 1)
        time.sleep(1)
        self.assert_shows(window, "finish-held", FINISH_BUTTON, finish, timeout=0)
        self.move(window, 20, 100, settle=1)
        self.assert_shows(window, "finish-dragged-off", FINISH_BUTTON, finish, timeout=0)
        self.session.xdotool("mouseup", 1)
        time.sleep(1)
        self.assertEqual(self.screen_of(), "finished")  # released off it: nothing ran
        self.assertTrue(program.running())
        window.key("Escape")
        self.assertEqual(program.wait(), 0)

    # ---- links ---------------------------------------------------------------------------

    def test_link_turns_orange_with_a_pointing_hand_and_a_press_does_nothing(self):
        program, window = self.start_setup()
        before = region(window, self.screenshot("link-before"), LINK1)
        self.assertIn(YELLOW, pixels(before))
        self.move(window, 20, 100)
        arrow = self.wait_pointer("left_ptr")

        self.move(window, *centre(LINK1))
        hovered = self.wait_region(window, "link-hover", LINK1, lambda seen: ORANGE in seen)
        hand = self.wait_pointer("hand2")
        self.assertIn(ORANGE, hovered)
        self.assertNotIn(YELLOW, hovered)
        self.assertEqual((arrow.name, hand.name), ("left_ptr", "hand2"),
                         "the arrow, then the pointing hand, as Wine names X cursors")
        self.assertNotEqual(hand.pixels, arrow.pixels)
        # The hot spot is at the fingertip: near the top of the hand's image.
        self.assertLessEqual(hand.hot_spot[1] - hand.top_opaque_row(), 3, hand.hot_spot)

        # Pressing it opens nothing (its address is empty) and marks nothing visited.
        self.session.xdotool("click", 1)
        time.sleep(0.5)
        self.assertEqual(len(self.session.windows_of(PROGRAM)), 1)
        self.move(window, 20, 100)
        after = self.wait_region(window, "link-after", LINK1, lambda seen: ORANGE not in seen)
        self.assertEqual(after, pixels(before))  # the normal colour, not the visited white
        self.assertEqual(self.wait_pointer("left_ptr").name, "left_ptr")
        self.assertTrue(program.running())
        window.key("Escape")
        self.assertEqual(program.wait(), 0)

    # ---- the browse button ----------------------------------------------------------------

    def test_browse_button_colour_follows_focus_pointer_and_activation(self):
        program, window = self.start_setup()
        corner = BROWSE_BUTTON[:2]
        self.assertEqual(window.pixel(*corner), BROWSE_FOCUS)
        self.move(window, *centre(BROWSE_BUTTON))
        window.wait_pixel(*corner, BROWSE_HOVER, self.shot_path("hover"))
        self.move(window, 20, 100)
        window.wait_pixel(*corner, BROWSE_FOCUS, self.shot_path("off"))

        # Another program's window is activated: the setup window is inactive.
        other = self.start(self.session.bin / "harness_window.exe", "drawing other window")
        self.session.find_window("drawing other window")
        window.wait_pixel(*corner, BROWSE_OUT, self.shot_path("inactive"))
        window.click(20, 100)  # active again: the focus is back on the button
        window.wait_pixel(*corner, BROWSE_FOCUS, self.shot_path("active-again"))
        other.kill()
        window.key("Escape")
        self.assertEqual(program.wait(), 0)

    # ---- pathLabel -----------------------------------------------------------------------

    def test_long_install_directory_is_cut_at_the_label_edge_on_one_line(self):
        folder = self.session.unix_path("C:\\" + LONG_FOLDER)
        folder.mkdir(exist_ok=True)
        self.addCleanup(shutil.rmtree, folder, True)
        program, window = self.start_setup()
        window.click(*centre(BROWSE_BUTTON))
        _, dialog = self.session.find_windows_of(PROGRAM, 2)
        # Desktop -> My Computer, expanded -> (C:), expanded -> its first folder.
        dialog.key("shift+Tab", "End", "Right", "Down", "Right", "Down")
        time.sleep(0.5)
        self.session.xdotool("key", "--window", dialog.id, "Return")
        self.session.find_windows_of(PROGRAM, 1)
        report = read_report(self.session)
        self.assertEqual(report.controls[PATH]["text"], "C:\\" + LONG_FOLDER)

        width, height = PATH_LABEL[2:]

        def ink_of(label):
            return [(i % width, i // width) for i, p in enumerate(label) if p != WHITE]
        # The short directory shown before ends well inside the label: wait
        # for the new one to be painted.
        label = self.wait_region(window, "long-directory", PATH_LABEL,
                                 lambda seen: any(x >= width - 12 for x, _ in ink_of(seen)))
        ink = ink_of(label)
        columns = {x for x, _ in ink}
        rows = sorted({y for _, y in ink})
        # One line, centred: every drawn pixel in one band of rows.
        self.assertLessEqual(rows[-1] - rows[0] + 1, 16, rows)
        self.assertTrue(rows[0] > 0 and rows[-1] < height - 1, rows)
        # Cut at the edge: the text runs into the last columns, and what is
        # drawn there is letters (strokes as tall as the W's), not the dots
        # of an ellipsis.
        self.assertTrue({width - 2, width - 1} & columns, "the text stops before the edge")
        edge_rows = {y for x, y in ink if x >= width - 12}
        self.assertGreater(len(edge_rows), 6, sorted(edge_rows))
        window.key("Escape")
        self.assertEqual(program.wait(), 0)


if __name__ == "__main__":
    wine_harness.main()
