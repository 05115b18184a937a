#!/usr/bin/python3
"""The setup in its user's language, end to end under Wine, in a session of
the locale BRISOLAN_WINE_LOCALE (the user interface language Wine reports
follows it): a product built with languages = ["en", "zh-CN"], its
[texts.zh-CN] table, a window title and progress = "unpack" speaks English
under en_US and under ja_JP (a language it lacks: its first), its Chinese
texts under zh_CN and under zh_TW (the same primary language). The
captions are read twice: as the window reports them (GetWindowTextW) and
from the screenshots by OCR (tesseract), since they are drawn as text now.
Under zh_CN also: the default product's choose-location screen is the
screen the setup showed when its captions were painted into the pictures
(painted-captions-choose-location.png) outside the install button's
caption, and a maker's overlong title is fitted into its label (setupkit
build warns that it needs the ellipsis), never cut through a character.

The screenshots are kept under BRISOLAN_LANGUAGE_SCREENS/<locale>/; the OCR
lines are printed."""
import os
import shutil
import subprocess
from pathlib import Path

from screen_pictures import CAPTION_MARGIN, shot_region
from setup_run import SetupRun, window_shot
from window_report import window_table
from window_texts import window_text
from wine_harness import CONVERT, E2ETest, main, poll_until

LOCALE = os.environ.get("BRISOLAN_WINE_LOCALE", "zh_CN.UTF-8")
SETUPKIT = Path(os.environ.get("BRISOLAN_HOST_SETUPKIT", "build/win32/host-tools/bin/setupkit"))
SCREENS = Path(os.environ.get("BRISOLAN_LANGUAGE_SCREENS", "build/win32/language-screens")) / LOCALE
HERE = Path(__file__).resolve().parent
TODAY = HERE / "painted-captions-choose-location.png"

ENGLISH = {"title": "  Atlas Tools Setup", "hint": "Atlas 2.3, the full edition",
           "window": "Atlas Setup"}
CHINESE = {"title": "  阿特拉斯工具 安装", "hint": "阿特拉斯 2.3 完整版", "window": "阿特拉斯 安装程序"}
PRODUCT_FILE = f"""name = "Atlas"
program = "Bin\\\\Atlas.exe"
languages = ["en", "zh-CN"]
progress = "unpack"
title = "{ENGLISH['title']}"
hint = "{ENGLISH['hint']}"
window_title = "{ENGLISH['window']}"

[promo]
label = "Visit:"
link1 = {{ text = "Website", url = "https://atlas.example/" }}
link2 = {{ text = "Help" }}

[texts.zh-CN]
title = "{CHINESE['title']}"
hint = "{CHINESE['hint']}"
window_title = "{CHINESE['window']}"
promo = {{ label = "访问：", link1 = "网站", link2 = "帮助" }}
"""
OVERLONG = "  Atlas Professional Studio 2027 Setup, with every tool, every sample, every manual and every plug-in there is"
# What each locale's user gets: the product's language and its texts.
SPOKEN = {"en_US.UTF-8": "en", "ja_JP.UTF-8": "en", "zh_CN.UTF-8": "zh-CN", "zh_TW.UTF-8": "zh-CN"}


def ocr(shot: Path, rect, language: str, out: Path, lines: int = 1) -> str:
    """The text tesseract reads in RECT of the window shot SHOT, scaled up
    three times and made dark on light (saved as OUT): one line, or a block
    of LINES lines."""
    left, top, width, height = rect
    subprocess.run([CONVERT, str(shot), "-crop", f"{width}x{height}+{left}+{top}", "+repage",
                    "-resize", "300%", "-colorspace", "Gray", "-negate", str(out)],
                   check=True, timeout=30)
    done = subprocess.run(["tesseract", str(out), "-", "-l", language, "--psm", "7" if lines == 1 else "6"],
                          capture_output=True, timeout=60)
    return done.stdout.decode("utf-8").strip()


def squeezed(text: str) -> str:
    """TEXT without spaces: tesseract spaces Chinese characters as it likes."""
    return "".join(text.split())


def ink_columns(shot: Path, rect, background) -> set[int]:
    """The columns of RECT in SHOT with any pixel not BACKGROUND."""
    width = rect[2]
    data = shot_region(shot, rect)
    return {i // 3 % width for i in range(0, len(data), 3) if tuple(data[i:i + 3]) != background}


class LanguagesTest(E2ETest):
    def setUp(self):
        super().setUp()
        self.folder = self.scratch_folder("brisolan-languages.")
        self.session.unmap_drive("d")
        SCREENS.mkdir(parents=True, exist_ok=True)

    def tearDown(self):
        for process in self.session.processes("Atlas.exe"):
            process.kill()
        super().tearDown()

    def build(self, label: str, product_file: str) -> tuple[Path, str]:
        """A setup program of the one-program product for PRODUCT_FILE, and
        what setupkit build said."""
        product = self.folder / label / "product"
        (product / "Bin").mkdir(parents=True)
        shutil.copy(self.session.bin / "Kelvoro.exe", product / "Bin" / "Atlas.exe")
        (self.folder / label / "atlas.toml").write_text(product_file, encoding="utf-8")
        program = self.folder / label / "BrisolanSetup.exe"
        done = subprocess.run([SETUPKIT, "build", "--product", self.folder / label / "atlas.toml",
                               "--stub", self.session.bin / "BrisolanSetup-stub.exe", product,
                               "-o", program], capture_output=True, timeout=120)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        return program, done.stderr.decode()

    def read(self, shot: Path, control: str, language: str, name: str, lines: int = 1) -> str:
        rect = window_table(self.session)[control].rect
        if control in ("installButton", "finishButton"):  # the caption's room
            rect = (rect[0] + CAPTION_MARGIN, rect[1], rect[2] - 2 * CAPTION_MARGIN, rect[3])
        text = ocr(shot, rect, language, SCREENS / f"ocr-{name}.png", lines)
        print(f"{LOCALE}: OCR {name} ({control}, {language}): {text!r}")
        return text

    def test_the_setup_speaks_its_users_language(self):
        program, _ = self.build("atlas", PRODUCT_FILE)
        spoken = SPOKEN[LOCALE]
        texts = ENGLISH if spoken == "en" else CHINESE
        ocr_language = "eng" if spoken == "en" else "chi_sim"
        run = SetupRun.start(self.session, starter=self.start, program=program)
        self.session.find_window(texts["window"], timeout=30)  # the window's title
        report = run.controls()
        captions = {name: report.caption(name) for name in
                    ("titleLabel", "hintLabel", "browseButton", "installButton", "promoLabel")}
        self.assertEqual(captions["titleLabel"], texts["title"])
        self.assertEqual(captions["hintLabel"], texts["hint"])
        self.assertEqual(captions["browseButton"], window_text("browseCaption", spoken))
        self.assertEqual(captions["installButton"], window_text("installCaption", spoken))
        self.assertEqual(captions["promoLabel"], "Visit:" if spoken == "en" else "访问：")

        choose = window_shot(self.session, run.window, SCREENS / "choose-location.png")
        install = self.read(choose, "installButton", ocr_language, "install")
        self.assertEqual(squeezed(install), squeezed(window_text("installCaption", spoken)))
        title = self.read(choose, "titleLabel", ocr_language, "title")
        self.assertIn(squeezed(texts["title"])[:4], squeezed(title))
        if LOCALE == "zh_TW.UTF-8":
            return  # the choice is what this locale shows; the rest is as under zh_CN

        run.install()
        run.wait_finished()
        self.assertEqual(run.controls().caption("finishButton"), window_text("finishCaption", spoken))
        finished = SCREENS / "finished.png"

        def finish_read():
            window_shot(self.session, run.window, finished)
            return self.read(finished, "finishButton", ocr_language, "finish")
        seen = poll_until(finish_read, lambda text: squeezed(text) == squeezed(
            window_text("finishCaption", spoken)), timeout=15, what="the finish caption drawn")
        self.assertEqual(squeezed(seen), squeezed(window_text("finishCaption", spoken)))
        run.finish()
        self.assertEqual(run.wait_exit(), 0)

    def test_the_default_product_looks_as_before_and_a_long_title_is_fitted(self):
        if LOCALE != "zh_CN.UTF-8":
            self.skipTest("the screens compared are the Chinese locale's")
        # The default product: today's choose-location screen but for the
        # install button's caption, which is drawn as text now.
        run = SetupRun.start(self.session, starter=self.start)
        shot = window_shot(self.session, run.window, SCREENS / "default-choose-location.png")
        left, top, width, height = window_table(self.session)["installButton"].rect
        caption = (left + CAPTION_MARGIN, top, width - 2 * CAPTION_MARGIN, height)
        differing = subprocess.run(
            [CONVERT, str(shot), str(TODAY), "-compose", "difference", "-composite",
             "-fill", "black", "-draw", "rectangle %d,%d %d,%d" % (
                 caption[0], caption[1], caption[0] + caption[2] - 1, caption[1] + caption[3] - 1),
             "-threshold", "0", "-format", "%[fx:mean*w*h]", "info:"],
            capture_output=True, text=True, check=True, timeout=30).stdout
        self.assertEqual(float(differing), 0, f"pixels outside the caption differ from {TODAY.name}")
        install = self.read(shot, "installButton", "chi_sim", "default-install")
        self.assertEqual(squeezed(install), "安装")
        run.window.key("Escape")
        self.assertEqual(run.wait_exit(), 0)

        # An overlong title: the build warns, the window fits it.
        program, said = self.build("overlong", f'title = "{OVERLONG}"\nprogram = "Bin\\\\Atlas.exe"\n')
        self.assertIn("title", said)
        self.assertIn("ellipsis", said)
        run = SetupRun.start(self.session, starter=self.start, program=program)
        self.assertEqual(run.controls().caption("titleLabel"), OVERLONG)
        shot = window_shot(self.session, run.window, SCREENS / "overlong-title.png")
        rect = window_table(self.session)["titleLabel"].rect
        columns = ink_columns(shot, rect, (47, 47, 47))
        self.assertTrue(columns, "no title drawn")
        # Fitted: every line ends, ellipsis and all, before the label's edge;
        # a text cut at the edge would run into its last column.
        self.assertLess(max(columns), rect[2] - 1, sorted(columns)[-5:])
        # Two lines of a smaller size, the second ending in the ellipsis.
        title = self.read(shot, "titleLabel", "eng", "overlong-title", lines=2).splitlines()
        self.assertEqual(len(title), 2, title)
        self.assertTrue(title[0].startswith("Atlas Professional Studio"), title)
        self.assertTrue(title[1].startswith("tool, every sample"), title)
        run.window.key("Escape")
        self.assertEqual(run.wait_exit(), 0)


if __name__ == "__main__":
    main()
