#!/usr/bin/python3
"""The setup under the system code page of BRISOLAN_WINE_LOCALE (936 for
zh_CN.UTF-8, 1252 for en_US.UTF-8, 932 for ja_JP.UTF-8), in a Wine session
of that locale, shows, installs and names what it does under Chinese. One
install run to the end checks:

- the captions read back through GetWindowTextW are the window's texts;
- the program started from a folder with a Hangul name installs all the
  same (its own file is checked through its short path);
- a folder with a Hangul name chosen in the folder dialog gives the
  unusable-name message (read back through the wide calls), the dialog
  again, and no path with '?';
- every installed name is the product's, compared as Unicode from the Unix
  side; the shortcut's name and target; the product started;
- the three screens: each caption's ink is that caption drawn for the test
  in the session's own font (caption_ink.exe), and, outside the Chinese
  locale, every pixel outside the captions is the Chinese run's. Wine draws
  CJK text through the prefix's font link at the Latin font's size outside
  Chinese, so caption pixels cannot equal the Chinese run's there.

The Chinese run saves its screens under BRISOLAN_LOCALE_SCREENS/zh_CN.UTF-8
for the others (ctest fixture chinese_screens); every run saves its own."""
import os
import shutil
import subprocess
import time
from collections import Counter
from pathlib import Path

import wine_harness
from screen_pictures import shot_region
from setup_run import FALLBACK, PROGRAM, PRODUCT_TITLE, SetupRun, tree_differences, window_shot
from window_report import window_table
from window_texts import window_text
from wine_harness import CONVERT, E2ETest

LOCALE = os.environ.get("BRISOLAN_WINE_LOCALE", "zh_CN.UTF-8")
CHINESE = "zh_CN.UTF-8"
CODE_PAGES = {"zh_CN.UTF-8": 936, "en_US.UTF-8": 1252, "ja_JP.UTF-8": 932}
ARCHIVE = Path(os.environ.get("BRISOLAN_PRODUCT_ARCHIVE", "build/win32/maker/sample-product.zip"))
SCREENS = Path(os.environ.get("BRISOLAN_LOCALE_SCREENS", "build/win32/locale-screens"))
SCREEN_NAMES = ("choose-location", "installing", "finished")
PICTURE_BUTTONS = ("installButton", "finishButton")
HOST_SETUPKIT = Path(os.environ.get("BRISOLAN_HOST_SETUPKIT", "build/win32/host-tools/bin/setupkit"))

# A folder with a Hangul name on the desktop: the folder dialog lists the
# desktop's folders after its own items (My Computer, the documents, ...),
# whose names and order change with the locale, so it is the tree's last.
HANGUL = "한글"
TO_HANGUL = ("End",)
OWN_FOLDER = "내 다운로드"  # where the setup program is started from


# ---- ink: where a caption put colour ------------------------------------------------------
def rgb_pixels(shot: Path, rect) -> list[list[tuple[int, int, int]]]:
    """Rows of RECT's (left, top, width, height) pixels in the window shot SHOT."""
    width, height = rect[2:]
    data = shot_region(shot, rect)
    return [[tuple(data[(y * width + x) * 3:(y * width + x) * 3 + 3]) for x in range(width)]
            for y in range(height)]


def cut_to_ink(mask: list[list[bool]]) -> list[str]:
    """MASK cut to the bounds of its True cells, as rows of '#' and '.'."""
    rows = [y for y, row in enumerate(mask) if any(row)]
    columns = [x for x in range(len(mask[0]) if mask else 0) if any(row[x] for row in mask)]
    if not rows:
        return []
    return ["".join("#" if mask[y][x] else "." for x in range(columns[0], columns[-1] + 1))
            for y in range(rows[0], rows[-1] + 1)]


def screen_ink(shot: Path, rect) -> list[str]:
    """The ink of the caption in RECT: every pixel that differs from the
    area's commonest colour (its background), without the area's border
    (the outer rows and columns that differ from it all along)."""
    pixels = rgb_pixels(shot, rect)
    background = Counter(p for row in pixels for p in row).most_common(1)[0][0]
    mask = [[p != background for p in row] for row in pixels]
    while mask and all(mask[0]):
        mask = mask[1:]
    while mask and all(mask[-1]):
        mask = mask[:-1]
    while mask and mask[0] and all(row[0] for row in mask):
        mask = [row[1:] for row in mask]
    while mask and mask[0] and all(row[-1] for row in mask):
        mask = [row[:-1] for row in mask]
    return cut_to_ink(mask)


def drawn_ink(session, texts: list[str]) -> list[list[str]]:
    """Each of TEXTS drawn for the test in the session's font (caption_ink.exe)."""
    result = session.run(session.bin / "caption_ink.exe", *texts, timeout=60)
    if result.code != 0:
        raise wine_harness.HarnessError(f"caption_ink.exe: exit code {result.code}")
    inks, lines = [], result.stdout.decode().split()
    while lines:
        _, width, height = lines[0], int(lines[1]), int(lines[2])
        inks.append(lines[3:3 + height] if width else [])
        lines = lines[3 + height:]
    return inks


def outside(rects, width: int, height: int) -> list[tuple[int, int]]:
    """The points of a WIDTH x HEIGHT window that none of RECTS covers."""
    covered = set()
    for left, top, w, h in rects:
        covered.update((x, y) for y in range(top, top + h) for x in range(left, left + w))
    return [(x, y) for y in range(height) for x in range(width) if (x, y) not in covered]


class LocaleTest(E2ETest):
    def setUp(self):
        super().setUp()
        self.session.unmap_drive("d")
        self.root = self.session.unix_path(FALLBACK)
        shutil.rmtree(self.root, ignore_errors=True)
        (self.session.desktop() / "Brisolan.lnk").unlink(missing_ok=True)
        hangul = self.session.desktop() / HANGUL
        hangul.mkdir(exist_ok=True)
        self.addCleanup(shutil.rmtree, hangul, True)
        self.addCleanup(shutil.rmtree, self.root, True)

    def tearDown(self):
        for process in self.session.processes("Kelvoro.exe"):
            process.kill()
        super().tearDown()

    def test_shows_installs_and_names_what_it_does_under_chinese(self):
        ink = self.session.run(self.session.bin / "caption_ink.exe", "--code-page")
        self.assertEqual(int(ink.stdout), CODE_PAGES[LOCALE], "the session's ANSI code page")
        screens = SCREENS / LOCALE
        shutil.rmtree(screens, ignore_errors=True)
        captions = {}

        # Started from a folder whose name code page 936 cannot hold, as from
        # a Korean user's downloads: its own folder and file still serve.
        downloads = self.session.user_folder() / "Downloads" / OWN_FOLDER
        downloads.mkdir(parents=True, exist_ok=True)
        self.addCleanup(shutil.rmtree, downloads, True)
        program = shutil.copy(self.session.bin / PROGRAM, downloads / PROGRAM)
        run = SetupRun.start(self.session, starter=self.start, program=program)
        self.assertEqual(run.install_directory(), FALLBACK)
        report = run.controls()
        for control, text in (("titleLabel", "titleCaption"), ("hintLabel", "hintCaption"),
                              ("browseButton", "browseCaption"), ("promoLabel", "promoCaption")):
            self.assertEqual(report.caption(control), window_text(text), control)
        captions["choose-location"] = self.captions_shown(report)
        window_shot(self.session, run.window, screens / "choose-location.png")

        self.choose_the_hangul_folder(run)

        run.install()
        report = run.wait_for(lambda c: c.screen == "installing" and c.bar_width >= 150, 300,
                              "growing bar")
        window_shot(self.session, run.window, screens / "installing.png")
        captions["installing"] = self.captions_shown(report)
        report = run.wait_finished()
        run.wait_painted("finishButton", "finish.jpg")
        window_shot(self.session, run.window, screens / "finished.png")
        captions["finished"] = self.captions_shown(run.controls())
        run.finish()
        self.assertEqual(run.wait_exit(), 0)
        self.session.find_window(PRODUCT_TITLE, timeout=30)

        # The names as Unicode from the Unix side: the archive's code page
        # 936 names decoded, against what Wine wrote.
        self.assertEqual(tree_differences(ARCHIVE, self.root), [])
        self.assertTrue((self.session.desktop() / "Brisolan.lnk").is_file())
        lnk = self.session.windows_path(self.session.desktop() / "Brisolan.lnk")
        shortcut = self.session.run(self.session.bin / "install_report.exe", "shortcut", lnk)
        self.assertEqual(shortcut.code, 0)
        fields = dict(line.split("=", 1) for line in shortcut.stdout.decode("gbk").splitlines())
        self.assertEqual(fields["target"], FALLBACK + "\\Bin\\Kelvoro.exe")
        self.assertEqual(fields["directory"], FALLBACK + "\\")

        for screen in SCREEN_NAMES:
            with self.subTest(screen=screen):
                self.check_captions(screens / f"{screen}.png", captions[screen])
                if LOCALE != CHINESE:
                    self.check_like_chinese(screen, captions[screen])
        print(f"{LOCALE}: the screens are in {screens}")

    # ---- steps -------------------------------------------------------------------------
    def choose_the_hangul_folder(self, run: SetupRun) -> None:
        """The Hangul folder chosen in the folder dialog: one message, the
        dialog again (cancelled here), the install directory kept."""
        run.click("browseButton")
        _, dialog = self.session.find_windows_of(PROGRAM, 2)
        self.screenshot("folder-dialog")
        # As choose_in_folder_dialog, but a message, not the window, follows.
        dialog.key("shift+Tab", *TO_HANGUL)
        time.sleep(0.5)  # the tree's keys handled before OK
        self.session.xdotool("key", "--window", dialog.id, "Return")
        self.assertEqual(run.message(), window_text("unusableFolderText"))
        self.screenshot("unusable-name")
        run.dismiss_message()
        _, dialog = self.session.find_windows_of(PROGRAM, 2)  # asked again
        dialog.key("Escape")
        self.session.find_windows_of(PROGRAM, 1)
        directory = run.install_directory()
        self.assertEqual(directory, FALLBACK)
        self.assertNotIn("?", directory)
        self.assertFalse(any("?" in path.name for path in self.session.desktop().iterdir()))

    def captions_shown(self, report) -> dict[str, tuple[str, tuple]]:
        """The captions on the window's own controls that show: name ->
        (text, rect)."""
        return {name: (control["text"], control["rect"]) for name, control in
                report.controls.items()
                if control["visible"] and control["text"] and control["parent"] == "window"}

    def check_captions(self, shot: Path, captions) -> None:
        """Each caption's ink on the screen is the ink of its text drawn for
        the test in this session's font (the picture buttons' captions are
        drawn larger, at their buttons' sizes: languages_test reads them)."""
        names = sorted(name for name in captions if name not in PICTURE_BUTTONS)
        drawn = drawn_ink(self.session, [captions[name][0] for name in names])
        for name, expected in zip(names, drawn):
            self.assertEqual(screen_ink(shot, captions[name][1]), expected,
                             f"{name}: {captions[name][0]!r}")

    def check_like_chinese(self, screen: str, captions) -> None:
        """Every pixel outside the captions (and, while installing, the
        bar, whose length depends on the moment) is the Chinese run's."""
        mine, chinese = SCREENS / LOCALE / f"{screen}.png", SCREENS / CHINESE / f"{screen}.png"
        self.assertTrue(chinese.is_file(), f"no Chinese screen {chinese}")
        size = subprocess.run([CONVERT, str(mine), "-format", "%w %h", "info:"],
                              capture_output=True, text=True, check=True).stdout.split()
        width, height = int(size[0]), int(size[1])
        skipped = [rect for _, rect in captions.values()]
        if screen == "installing":
            skipped.append(self.table_rect("progressFrame"))
        a = rgb_pixels(mine, (0, 0, width, height))
        b = rgb_pixels(chinese, (0, 0, width, height))
        differing = [(x, y) for x, y in outside(skipped, width, height) if a[y][x] != b[y][x]]
        self.assertEqual(differing[:10], [], f"{len(differing)} pixels differ from {chinese}")

    def test_setupkit_exe_packs_and_builds_chinese_names_as_the_linux_setupkit(self):
        # A tree in a folder with a Chinese name, Chinese names inside,
        # whole-second times (Wine hands sub-second times back cut).
        folder = self.scratch_folder("brisolan-locale-kit.")
        tree = folder / "我的产品"
        files = {"Bin/Kelvoro.exe": (self.session.bin / "Kelvoro.exe").read_bytes(),
                 "Docs/说明文档.txt": "请先阅读".encode("utf-8"), "资源/图/龙.dat": bytes(range(256))}
        for name, content in files.items():
            (tree / name).parent.mkdir(parents=True, exist_ok=True)
            (tree / name).write_bytes(content)
        for path in [tree, *tree.rglob("*")]:
            os.utime(path, (1700000000, 1700000000))
        stub = self.session.bin / "BrisolanSetup-stub.exe"
        win = lambda path: self.session.windows_path(path)  # noqa: E731
        for command, linux_args, windows_args in (
                ("pack", [tree, folder / "linux.zip"], [win(tree), win(folder) + "\\windows.zip"]),
                ("build", [tree, "-o", folder / "linux.exe", "--stub", stub],
                 [win(tree), "-o", win(folder) + "\\windows.exe", "--stub", win(stub)])):
            linux = subprocess.run([HOST_SETUPKIT, command, *map(str, linux_args)],
                                   capture_output=True, timeout=120)
            self.assertEqual(linux.returncode, 0, linux.stderr.decode())
            windows = self.session.run(self.session.bin / "setupkit.exe", command, *windows_args,
                                       timeout=120)
            self.assertEqual(windows.code, 0, windows.stderr.decode("utf-8", "replace"))
        self.assertEqual((folder / "windows.zip").read_bytes(), (folder / "linux.zip").read_bytes())
        self.assertEqual((folder / "windows.exe").read_bytes(), (folder / "linux.exe").read_bytes())

        # A name GBK cannot hold: refused, the tree's name UTF-8 in the
        # redirected message. (The folder's path comes from the command line
        # in code page 936 and is printed as it is: not UTF-8 yet.)
        (tree / "한.txt").write_bytes(b"x")
        refused = self.session.run(self.session.bin / "setupkit.exe", "pack", win(tree),
                                   win(folder) + "\\refused.zip")
        self.assertNotEqual(refused.code, 0)
        self.assertIn("한.txt: the name has no code page 936 (GBK) form",
                      refused.stderr.decode("utf-8", "replace"))
        self.assertFalse((folder / "refused.zip").exists())

    def table_rect(self, control: str):
        return window_table(self.session)[control].rect


if __name__ == "__main__":
    wine_harness.main()
