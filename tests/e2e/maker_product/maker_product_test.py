#!/usr/bin/python3
"""Another maker's product, end to end under Wine: a product file gives the
setup program another name, a program outside Bin\\, its own version,
texts, icon, logo, title, hint and a promotion link with an address; the
Linux setupkit and setupkit.exe make the same bytes of it. The program
installs into D:\\NAME, saves the shortcut NAME.lnk to the program and
starts it; its window shows the maker's title and logo (pixels against the
logo composed over the window's background here), GetFileVersionInfo reads
the maker's version and texts, and the link opens its address with the
user's rights: the desktop shell starts the browser registered for https
addresses (a stand-in, link_browser.exe, since no browser runs here).

The icon and logo are made by this test. The screenshot of the maker's
window is kept as build/screens/maker-product.png.

usage: maker_product_test.py SETUPKIT SCREENSHOT
"""
import os
import shutil
import subprocess
import sys
from pathlib import Path

import case_report
from product_assets import icon_file, png
from screen_pictures import region
from setup_run import SetupRun, window_shot
from window_report import window_table
from wine_harness import E2ETest, poll_until

SETUPKIT, SCREENSHOT = sys.argv[1], Path(sys.argv[2])
del sys.argv[1:3]

NAME = "Atlas工具"
PROGRAM = "Programs\\Atlas\\Atlas.exe"
TITLE = "  Atlas 安装程序"
HINT = "Atlas 2.3 正式版"
ADDRESS = "https://atlas.example/welcome?from=setup"
LOGO_SIZE = (240, 60)
BACKGROUND = (47, 47, 47)
PRODUCT_FILE = f"""# The product file of the maker-product test.
name = "{NAME}"
program = "{PROGRAM.replace(chr(92), chr(92) * 2)}"
version = "2.3.0.417"
product_name = "Atlas 工具箱"
description = "Atlas 工具箱 安装程序"
company = "Atlas Works"
copyright = "(C) 2026 Atlas Works"
comments = "Installs Atlas."
icon = "atlas.ico"
logo = "atlas-logo.png"
title = "{TITLE}"
hint = "{HINT}"
folder_dialog_title = "选择 Atlas 的安装位置"

[promo]
label = "访问："
link1 = {{ text = "Atlas 网站", url = "{ADDRESS}" }}
link2 = {{ text = "帮助" }}
"""


def logo_pixels():
    """RGBA rows of the logo: bands of colour, and a fully transparent
    block, so the expected screen needs no rounding of partial alpha."""
    width, height = LOGO_SIZE
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            if 20 <= x < 60 and 10 <= y < 40:
                row.append((0, 0, 0, 0))
            else:
                row.append(((x * 7) % 256, (y * 9) % 256, 200 if (x // 16) % 2 else 40, 255))
        rows.append(row)
    return rows


class MakerProductTest(E2ETest):
    def setUp(self):
        super().setUp()
        self.folder = self.scratch_folder("brisolan-atlas.")
        self._drives.append("d")
        (self.session.desktop() / f"{NAME}.lnk").unlink(missing_ok=True)

    def tearDown(self):
        for process in self.session.processes("Kelvoro.exe") + self.session.processes("Atlas.exe"):
            process.kill()
        super().tearDown()

    def report(self, *args) -> dict[str, str]:
        result = self.session.run(self.session.bin / "install_report.exe", *args)
        self.assertEqual(result.code, 0, f"install_report {args[0]}")
        return dict(line.split("=", 1) for line in result.stdout.decode("gbk").splitlines())

    def register_browser(self):
        """Registers link_browser.exe for https addresses; the old handler back at the end."""
        key = "HKLM\\Software\\Classes\\https\\shell\\open\\command"
        old = self.session.run("reg", "query", key, "/ve").stdout.decode("gbk", "replace")
        browser = self.folder / "browser" / "link_browser.exe"
        browser.parent.mkdir()
        shutil.copy(self.session.bin / "link_browser.exe", browser)
        command = f'"{self.session.windows_path(browser)}" "%1"'
        self.assertEqual(self.session.run("reg", "add", key, "/ve", "/d", command, "/f").code, 0)
        value = [line.split("REG_SZ", 1)[1].strip() for line in old.splitlines() if "REG_SZ" in line]
        if value:
            self.addCleanup(self.session.run, "reg", "add", key, "/ve", "/d", value[0], "/f")
        return browser.parent / "link_browser.txt"

    def test_a_makers_product_has_its_name_program_look_and_version(self):
        product = self.folder / "atlas"
        program_file = product / Path(*PROGRAM.split("\\"))
        program_file.parent.mkdir(parents=True)
        shutil.copy(self.session.bin / "Kelvoro.exe", program_file)
        (product / "readme.txt").write_bytes(b"Atlas\r\n")
        # Whole seconds, which the Linux and the Windows kit store alike.
        for number, path in enumerate(sorted(product.rglob("*"))):
            os.utime(path, (1_700_000_000 + 2 * number,) * 2)
        (self.folder / "atlas.ico").write_bytes(icon_file([32, 48])[0])
        rows = logo_pixels()
        (self.folder / "atlas-logo.png").write_bytes(png(rows))
        product_file = self.folder / "atlas.toml"
        product_file.write_text(PRODUCT_FILE, encoding="utf-8")
        stub = self.session.bin / "BrisolanSetup-stub.exe"

        linux = self.folder / "linux" / "BrisolanSetup.exe"
        linux.parent.mkdir()
        done = subprocess.run([SETUPKIT, "build", "--product", product_file, "--stub", stub, product,
                               "-o", linux], capture_output=True)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        windows = self.folder / "windows.exe"
        built = self.session.run(self.session.bin / "setupkit.exe", "build", "--product",
                                 self.session.windows_path(product_file), "--stub",
                                 self.session.windows_path(stub), self.session.windows_path(product),
                                 "-o", self.session.windows_path(windows), timeout=120)
        self.assertEqual(built.code, 0, built.stderr.decode("gbk", "replace"))
        self.assertTrue(windows.read_bytes() == linux.read_bytes(),
                        "setupkit.exe build gives other bytes than setupkit build")

        version = self.report("version", self.session.windows_path(linux))
        self.assertEqual((version["file"], version["product"]), ("2.3.0.417", "2.3.0.417"))
        self.assertEqual((version["ProductName"], version["FileDescription"], version["CompanyName"]),
                         ("Atlas 工具箱", "Atlas 工具箱 安装程序", "Atlas Works"))
        self.assertEqual(version["FileVersion"], "2.3.0.417")

        opened = self.register_browser()
        drive = self.folder / "d"
        drive.mkdir()
        run = SetupRun.start(self.session, drive, starter=self.start, program=linux)
        self.assertEqual(run.install_directory(), f"D:\\{NAME}")
        controls = run.controls()
        self.assertEqual((controls.caption("titleLabel"), controls.caption("hintLabel"),
                          controls.caption("promoLink1")), (TITLE, HINT, "Atlas 网站"))

        # The logo as the window must draw it: at the box's top-left corner,
        # its transparent block showing the background.
        expected = bytes(v for row in rows for r, g, b, a in row
                         for v in ((r, g, b) if a == 255 else BACKGROUND))
        left, top, _, _ = window_table(self.session)["logoPicture"].rect
        shot = self.artifacts / "window.png"

        def logo_on_screen():
            window_shot(self.session, run.window, shot)
            return region(run.window, self.session.screenshot(self.artifacts / "screen.png"),
                          (left, top, *LOGO_SIZE))
        seen = poll_until(logo_on_screen, lambda got: got == expected, timeout=15,
                          what="the maker's logo painted")
        self.assertTrue(seen == expected, "the logo on the screen differs from the maker's")
        title_left, title_top, title_width, title_height = window_table(self.session)["titleLabel"].rect
        title = region(run.window, self.artifacts / "screen.png",
                       (title_left, title_top, title_width, title_height))
        self.assertGreater(sum(1 for i in range(0, len(title), 3) if title[i:i + 3] == b"\xff\xff\xff"), 20,
                           "no white text in the title")
        SCREENSHOT.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy(shot, SCREENSHOT)

        run.click("promoLink1")
        poll_until(opened.exists, bool, timeout=30, what="the link's address opened")
        browser = dict(line.split("=", 1) for line in opened.read_text().splitlines())
        self.assertEqual(browser["address"], ADDRESS)
        # The setup runs elevated under Wine; the desktop shell opened the address.
        self.assertEqual(browser["parent"].lower(), "explorer.exe")

        run.install()
        run.wait_finished()
        run.finish()
        self.assertEqual(run.wait_exit(), 0)
        installed = drive / NAME
        self.assertTrue((installed / Path(*PROGRAM.split("\\"))).is_file())
        self.assertEqual((installed / "readme.txt").read_bytes(), b"Atlas\r\n")
        started = poll_until(lambda: self.session.processes("Atlas.exe"), bool, timeout=30)
        self.assertTrue(started, "the installed program did not start")
        lnk = self.session.desktop() / f"{NAME}.lnk"
        self.assertTrue(lnk.exists(), f"no {NAME}.lnk on the desktop")
        shortcut = self.report("shortcut", self.session.windows_path(lnk))
        self.assertEqual((shortcut["target"], shortcut["description"]),
                         (f"D:\\{NAME}\\{PROGRAM}", NAME))


if __name__ == "__main__":
    case_report.main()
