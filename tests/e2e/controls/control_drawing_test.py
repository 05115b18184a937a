#!/usr/bin/python3
"""How BrisolanSetup.exe's controls draw and react under Wine, read from
screenshots: the logo blended over the box's background, the picture
buttons' pictures by pointer state and the install click on release, the
links' hover colour and pointing hand, the browse button's colours by
pointer and activation, and a long install directory cut at the label's
edge. Expected pictures are decoded from app/assets by ImageMagick, not by
the program's own decoders."""
import shutil
import tempfile
import time
from pathlib import Path

import wine_harness
from screen_pictures import JPEG_TOLERANCE, beside_caption, decoded, largest_difference, pixels, region
from setup_run import choose_in_folder_dialog
from window_report import read_report, window_table
from wine_harness import E2ETest, poll_until
from x_pointer import pointer_shape

PROGRAM = "BrisolanSetup.exe"
ASSETS = wine_harness.TOP / "app" / "assets"

LOGO_SIZE = (300, 52)  # logo.png's

DARK = (47, 47, 47)
BROWSE_FOCUS, BROWSE_HOVER, BROWSE_OUT = (0, 128, 128), (216, 216, 0), (0, 136, 255)
YELLOW, ORANGE, WHITE = (255, 255, 0), (255, 128, 0), (255, 255, 255)

# A folder on C: whose path is far wider than pathLabel; "Brisolan W..." comes
# first in C:'s tree, and the W's strokes reach from the top of a line to its
# bottom wherever the label cuts them.
LONG_FOLDER = "Brisolan " + "W" * 70


def blend(channel: int, alpha: int, background: int) -> int:
    return (channel * alpha + background * (255 - alpha)) // 255


class ControlDrawingTest(E2ETest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        table = window_table(cls.session)
        # Places in the window's client area (left, top, width, height).
        cls.logo_box = table["logoPicture"].rect
        cls.hint_label = table["hintLabel"].rect  # lies over the logo box's bottom 8 rows
        cls.install_button = table["installButton"].rect
        cls.finish_button = table["finishButton"].rect
        cls.close_button = table["closeButton"].rect
        cls.browse_button = table["browseButton"].rect
        cls.path_label = table["pathLabel"].rect
        cls.link1 = table["promoLink1"].rect
        cls.centre = {name: control.centre for name, control in table.controls.items()}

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
        window.wait_pixel(*self.browse_button[:2], BROWSE_FOCUS, self.shot_path("painted"))
        return program, window

    def move(self, window, x, y, settle=0):
        """Moves the pointer to (X, Y) of the window. What it changes is
        waited for by the caller; SETTLE is for states that show nothing new."""
        self.session.xdotool("mousemove", "--window", window.id, x, y)
        time.sleep(settle)

    def hover_install(self, window):
        """Rests the pointer on installButton until it shows its hover picture."""
        self.move(window, *self.centre["installButton"])
        self.assert_shows(window, "install-hover", self.install_button,
                          ASSETS / "install_hover.jpg")

    def assert_shows(self, window, label, rect, picture: Path, others=(), timeout=5):
        """RECT of the window comes to show PICTURE, and none of OTHERS
        (screenshots named LABEL until it does, or TIMEOUT seconds); on the
        captioned buttons, beside the caption drawn over the picture."""
        def shown(rgb: bytes) -> bytes:
            captioned = rect in (self.install_button, self.finish_button)
            return beside_caption(rgb, rect[2]) if captioned else rgb
        wanted = shown(decoded(picture))
        seen = poll_until(lambda: shown(region(window, self.screenshot(label), rect)),
                          lambda seen: largest_difference(seen, wanted) <= JPEG_TOLERANCE,
                          timeout=timeout, interval=0.2)
        self.assertLessEqual(largest_difference(seen, wanted), JPEG_TOLERANCE,
                             f"{rect} does not show {picture.name}")
        for other in others:
            self.assertGreater(largest_difference(seen, shown(decoded(other))), 64,
                               f"{rect} shows {other.name}")

    def wait_pointer(self, name, timeout=5):
        """The pointer's shape once it is NAME (or after TIMEOUT seconds)."""
        return poll_until(lambda: pointer_shape(self.session.display),
                          lambda shape: shape.name == name, timeout=timeout)

    def wait_region(self, window, label, rect, done, timeout=5):
        """The pixels of RECT once DONE(pixels) holds (or after TIMEOUT seconds)."""
        return poll_until(lambda: pixels(region(window, self.screenshot(label), rect)), done,
                          timeout=timeout, interval=0.2)

    def screen_of(self) -> str:
        report = read_report(self.session)
        self.assertIsNotNone(report)
        return report.screen

    def wait_screen(self, screen, timeout):
        seen = poll_until(self.screen_of, lambda seen: seen == screen, timeout=timeout,
                          interval=0.3)
        self.assertEqual(seen, screen)

    # ---- at start ------------------------------------------------------------------------

    def test_logo_is_blended_over_the_box_background_and_buttons_show_their_pictures(self):
        program, window = self.start_setup()
        # The logo: each pixel blended over RGB 47, 47, 47 exactly.
        width, height = LOGO_SIZE
        left, top = self.logo_box[:2]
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
        strip = (left + width, top, self.logo_box[2] - width, height)
        below = (left, top + height, self.logo_box[2], self.hint_label[1] - top - height)
        self.assertEqual(set(pixels(region(window, shot, strip))), {DARK})
        self.assertEqual(set(pixels(region(window, shot, below))), {DARK})
        self.assertEqual(below[3], 12)

        # The picture buttons at rest: I1 and C1; the browse button has the focus.
        self.assert_shows(window, "install", self.install_button, ASSETS / "install.jpg",
                          [ASSETS / "install_hover.jpg"])
        self.assert_shows(window, "close", self.close_button, ASSETS / "close.jpg")
        self.assertEqual(window.pixel(*self.browse_button[:2], shot), BROWSE_FOCUS)
        window.key("Escape")
        self.assertEqual(program.wait(), 0)

    # ---- picture buttons -------------------------------------------------------------------

    def test_picture_buttons_follow_the_pointer_and_a_drag_off_clicks_nothing(self):
        program, window = self.start_setup()
        install, install_hover = ASSETS / "install.jpg", ASSETS / "install_hover.jpg"
        on_install = self.centre["installButton"]
        off = (20, 100)  # the window's background

        self.move(window, *on_install)
        self.assert_shows(window, "install-hover", self.install_button, install_hover,
                          [install])
        self.session.xdotool("mousedown", 1)
        self.assert_shows(window, "install-held", self.install_button, install,
                          [install_hover])
        # Dragged off and released elsewhere: nothing, and I1 again.
        self.move(window, *off, settle=0.4)  # held, the button shows no change to wait for
        self.session.xdotool("mouseup", 1)
        time.sleep(1.5)  # the install handler switches screens at once; give it time
        self.assert_shows(window, "dragged-off", self.install_button, install,
                          [install_hover])
        self.assertEqual(self.screen_of(), "choose-location")

        # The close button: C2 under the pointer, C1 once it is off.
        close, close_hover = ASSETS / "close.jpg", ASSETS / "close_hover.jpg"
        self.move(window, *self.centre["closeButton"])
        self.assert_shows(window, "close-hover", self.close_button, close_hover, [close])
        self.move(window, *off)
        self.assert_shows(window, "close-off", self.close_button, close, [close_hover])
        window.key("Escape")
        self.assertEqual(program.wait(), 0)

    def test_install_runs_on_release_over_the_install_button(self):
        program, window = self.start_setup()
        self.hover_install(window)
        self.session.xdotool("click", 1)
        self.wait_screen("installing", 10)
        program.kill()  # the install itself is the install test's concern

    def test_finish_button_shows_f_in_every_state(self):
        # A real install into this test's D: leads to the finished screen.
        program, window = self.start_setup()
        self.hover_install(window)
        self.session.xdotool("click", 1)
        self.move(window, 20, 100)
        self.wait_screen("finished", 240)
        finish = ASSETS / "finish.jpg"
        # The picture never changes, so waiting for it proves nothing: each
        # state is given time to be drawn before it is looked at.
        self.assert_shows(window, "finish", self.finish_button, finish)
        self.move(window, *self.centre["finishButton"], settle=1)
        self.assert_shows(window, "finish-hover", self.finish_button, finish, timeout=0)
        self.session.xdotool("mousedown", 1)
        time.sleep(1)
        self.assert_shows(window, "finish-held", self.finish_button, finish, timeout=0)
        self.move(window, 20, 100, settle=1)
        self.assert_shows(window, "finish-dragged-off", self.finish_button, finish, timeout=0)
        self.session.xdotool("mouseup", 1)
        time.sleep(1)
        self.assertEqual(self.screen_of(), "finished")  # released off it: nothing ran
        self.assertTrue(program.running())
        window.key("Escape")
        self.assertEqual(program.wait(), 0)

    # ---- links ---------------------------------------------------------------------------

    def test_link_turns_orange_with_a_pointing_hand_and_a_press_does_nothing(self):
        program, window = self.start_setup()
        before = region(window, self.screenshot("link-before"), self.link1)
        self.assertIn(YELLOW, pixels(before))
        self.move(window, 20, 100)
        arrow = self.wait_pointer("left_ptr")

        self.move(window, *self.centre["promoLink1"])
        hovered = self.wait_region(window, "link-hover", self.link1, lambda seen: ORANGE in seen)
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
        time.sleep(0.5)  # a window it opened would show by now
        self.assertEqual(len(self.session.windows_of(PROGRAM)), 1)
        self.move(window, 20, 100)
        after = self.wait_region(window, "link-after", self.link1, lambda seen: ORANGE not in seen)
        self.assertEqual(after, pixels(before))  # the normal colour, not the visited white
        self.assertEqual(self.wait_pointer("left_ptr").name, "left_ptr")
        self.assertTrue(program.running())
        window.key("Escape")
        self.assertEqual(program.wait(), 0)

    # ---- the browse button ----------------------------------------------------------------

    def test_browse_button_colour_follows_focus_pointer_and_activation(self):
        program, window = self.start_setup()
        corner = self.browse_button[:2]
        self.assertEqual(window.pixel(*corner), BROWSE_FOCUS)
        self.move(window, *self.centre["browseButton"])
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
        window.click(*self.centre["browseButton"])
        _, dialog = self.session.find_windows_of(PROGRAM, 2)
        # Desktop -> My Computer, expanded -> (C:), expanded -> its first folder.
        choose_in_folder_dialog(self.session, dialog, "End", "Right", "Down", "Right", "Down")
        report = read_report(self.session)
        self.assertEqual(report.caption("pathLabel"), "C:\\" + LONG_FOLDER)

        width, height = self.path_label[2:]

        def ink_of(label):
            return [(i % width, i // width) for i, p in enumerate(label) if p != WHITE]
        # The short directory shown before ends well inside the label: wait
        # for the new one to be painted.
        label = self.wait_region(window, "long-directory", self.path_label,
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
