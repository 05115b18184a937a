"""setupkit's product file on the host, with a forged stub: the template
holds every key with the stub's own values; `build --help` lists the keys;
a bad product file is refused with one message naming the key, its line
and why, exit code 1, nothing written and an earlier output kept; `pack`
and `check` require the program the product file names.

usage: setupkit_product_test.py SETUPKIT SOURCE_DIR
"""
import re
import sys
import tempfile
import tomllib
import unittest
from pathlib import Path

import case_report
import pe_sections
from product_assets import icon_file, png, solid_png
from setupkit_runs import run_setupkit

SETUPKIT, SOURCE = sys.argv[1], Path(sys.argv[2])
del sys.argv[1:3]

KEYS = ["name", "program", "version", "product_name", "description", "company", "copyright",
        "comments", "icon", "logo", "title", "hint", "folder_dialog_title", "languages",
        "window_title", "progress", "uninstall", "id", "about_url", "unattended", "scope",
        "license", "promo"]
PROMO_KEYS = ["show", "label", "link1", "link2"]


def setupkit(*args):
    return run_setupkit(SETUPKIT, *args)


def texts_file(path):
    """NAME -> text of a texts file (window_texts.txt, flow_texts_and_defaults.txt)."""
    out = {}
    for line in path.read_text(encoding="utf-8").splitlines():
        match = re.match(r'(\w+)\s+"(.*)"$', line)
        if match:
            out[match.group(1)] = match.group(2)
    return out


class Template(unittest.TestCase):
    def test_holds_every_key_with_the_stubs_own_values(self):
        done = setupkit("product-template")
        self.assertEqual(0, done.returncode, done.stderr.decode())
        template = tomllib.loads(done.stdout.decode("utf-8"))
        self.assertEqual(KEYS, list(template))
        self.assertEqual(PROMO_KEYS, list(template["promo"]))
        window = texts_file(SOURCE / "app/window_texts.txt")
        flow = texts_file(SOURCE / "maker/text/flow_texts_and_defaults.txt")
        version = dict(re.findall(r'#define[ \t]+BRISOLAN_(\w+)[ \t]+"(.*)"',
                                  (SOURCE / "app/version.h").read_text(encoding="utf-8")))
        self.assertEqual(flow["preferredDirectory"], "D:\\" + template["name"])
        self.assertEqual(flow["shortcutFileSuffix"], "\\" + template["name"] + ".lnk")
        self.assertEqual(flow["programSuffix"], "\\" + template["program"])
        self.assertEqual(flow["folderDialogTitle"], template["folder_dialog_title"])
        self.assertEqual(
            [window[k] for k in ("titleCaption", "hintCaption", "promoCaption",
                                 "promoLink1Caption", "promoLink2Caption")],
            [template["title"], template["hint"], template["promo"]["label"],
             template["promo"]["link1"]["text"], template["promo"]["link2"]["text"]])
        self.assertEqual(
            [version[k] for k in ("VERSION_TEXT", "PRODUCT_NAME", "FILE_DESCRIPTION", "MAKER",
                                  "COPYRIGHT", "COMMENTS")],
            [template[k] for k in ("version", "product_name", "description", "company",
                                   "copyright", "comments")])
        self.assertEqual(("", "", True), (template["icon"], template["logo"], template["promo"]["show"]))
        self.assertEqual((False, "", ""), (template["uninstall"], template["id"], template["about_url"]))
        self.assertEqual((False, "machine", ""), (template["unattended"], template["scope"], template["license"]))

    def test_build_help_lists_every_key(self):
        done = setupkit("build", "--help")
        self.assertEqual(0, done.returncode, done.stderr.decode())
        text = done.stdout.decode("utf-8")
        for key in KEYS + ["promo.%s" % k for k in PROMO_KEYS]:
            self.assertRegex(text, r"(?m)^\s+%s\b" % re.escape(key), key)


class BadProductFile(unittest.TestCase):
    def setUp(self):
        self.work = tempfile.TemporaryDirectory()
        self.root = Path(self.work.name)
        self.product = self.root / "product"
        (self.product / "Bin").mkdir(parents=True)
        (self.product / "Bin" / "Kelvoro.exe").write_bytes(b"MZ" + bytes(range(256)) * 4)
        (self.product / "App").mkdir()
        (self.product / "App" / "Atlas.exe").write_bytes(b"MZ" + bytes(range(256)) * 4)
        self.stub = self.root / "stub.exe"
        self.stub.write_bytes(pe_sections.forged_stub())
        (self.root / "big.png").write_bytes(solid_png(304, 10))
        (self.root / "tall.png").write_bytes(solid_png(10, 73))
        (self.root / "broken.png").write_bytes(solid_png(20, 20)[:60])
        (self.root / "text.png").write_bytes(b"not a picture at all")
        (self.root / "critical.png").write_bytes(png([[(1, 2, 3, 255)] * 4] * 4, chunks=[b"ZZZZ"]))
        self.setup = self.root / "out" / "Setup.exe"
        self.setup.parent.mkdir()
        self.setup.write_bytes(b"an earlier setup program")

    def tearDown(self):
        self.work.cleanup()

    def test_each_is_refused_naming_the_key_and_nothing_is_written(self):
        cases = [
            # (label, file text, words the message holds)
            ("an unknown key", 'name = "Atlas"\ntitel = "x"\n', [":2:", "unknown key 'titel'"]),
            ("an unknown promo key", '[promo]\nlabel = "x"\ncolour = 1\n', [":3:", "'promo.colour'"]),
            ("a link's unknown key", '[promo]\nlink1 = { text = "a", href = "b" }\n',
             [":2:", "'promo.link1.href'"]),
            ("not TOML", 'name = \n', [":1:", "not a TOML file"]),
            ("a number for a text", 'version = 1\n', [":1:", "version:", "must be a text"]),
            ("a text for show", '[promo]\nshow = "no"\n', [":2:", "promo.show:", "true or false"]),
            ("a text for unattended", 'unattended = "yes"\n', [":1:", "unattended:", "true or false"]),
            ("another scope", 'scope = "everyone"\n', [":1:", "scope:", '"machine" or "user"']),
            ("a text for a link", '[promo]\nlink2 = "x"\n', ["promo.link2:", "must be a table"]),
            ("three numbers", 'version = "1.2.3"\n', ["version:", "four numbers"]),
            ("a number above 65535", 'version = "1.2.3.65536"\n', ["version:", "at most 65535"]),
            ("a letter after the last number", 'version = "1.2.3.4x"\n', ["version:", "four numbers"]),
            ("a missing icon", 'icon = "none.ico"\n', ["icon:", "none.ico"]),
            ("a picture as the icon", 'icon = "big.png"\n', ["icon:", "is not an icon"]),
            ("a logo too wide", 'logo = "big.png"\n', ["logo:", "304 x 10", "303 x 72"]),
            ("a logo too tall", 'logo = "tall.png"\n', ["logo:", "10 x 73"]),
            ("a logo cut short", 'logo = "broken.png"\n', ["logo:", "cannot be decoded"]),
            ("a logo that is no picture", 'logo = "text.png"\n', ["logo:", "not a PNG or JPEG"]),
            ("a title outside code page 936", 'title = "Atlas \U0001F600"\n',
             ["title:", "'\U0001F600' (U+1F600)", "code page 936"]),
            ("a hint outside code page 936", 'hint = "\u0e01"\n', ["hint:", "(U+0E01)", "code page 936"]),
            ("a program outside code page 936", 'program = "Bin\\\\\u0e01.exe"\n',
             ["program:", "(U+0E01)"]),
            ("an ftp address", '[promo]\nlink1 = { text = "a", url = "ftp://x.example" }\n',
             ["promo.link1.url:", "https:// or http://"]),
            ("an address with a space", '[promo]\nlink2 = { url = "https://x.example/a b" }\n',
             ["promo.link2.url:", "without spaces"]),
            ("an address without a host", '[promo]\nlink1 = { text = "a", url = "https:///x" }\n',
             ["promo.link1.url:", "names no host"]),
            ("a link with an address and no text", '[promo]\nlink1 = { text = "", url = "https://x.example/" }\n',
             [":2:", "promo.link1:", "needs a text"]),
            ("an unknown critical chunk in the logo", 'logo = "critical.png"\n',
             ["logo:", "critical chunk"]),
            ("a text for uninstall", 'uninstall = "yes"\n', [":1:", "uninstall:", "true or false"]),
            ("an http about_url", 'about_url = "http://atlas.example/"\n', ["about_url:", "https://"]),
            ("an about_url with a space", 'about_url = "https://x.example/a b"\n', ["about_url:", "without spaces"]),
            ("an id with a backslash", 'id = "Atlas\\\\2"\n', ["id:", "cannot hold"]),
            ("an id too long", 'id = "%s"\n' % ("x" * 101), ["id:", "longer than 100"]),
            ("a company outside code page 936", 'uninstall = true\ncompany = "\u0e01"\n', ["company:", "code page 936"]),
            ("a program that is a folder", 'program = "App/"\n', ["program:", "must name a file"]),
            ("a program leaving the product", 'program = "../Atlas.exe"\n', ["program:"]),
            ("a program the product lacks", 'program = "App\\\\Missing.exe"\n',
             [":1:", "program:", "App/Missing.exe is not in the product"]),
            ("languages as a text", 'languages = "en"\n', [":1:", "languages:", "a list of language tags"]),
            ("a language the setup lacks", 'languages = ["en", "fr"]\n', ["languages:", '"fr" is not a language']),
            ("a language twice", 'languages = ["en", "en"]\n', ["languages:", "twice"]),
            ("no language", 'languages = []\n', ["languages:", "at least one"]),
            ("texts for a language not listed", 'languages = ["en"]\n[texts.zh-CN]\ntitle = "x"\n',
             [":2:", "texts.zh-CN:", "not in languages"]),
            ("texts for the first language", 'languages = ["en", "zh-CN"]\n[texts.en]\ntitle = "x"\n',
             ["texts.en:", "first language"]),
            ("an unknown text key", 'languages = ["zh-CN", "en"]\n[texts.en]\ntitel = "x"\n',
             [":3:", "'texts.en.titel'"]),
            ("a link with its url in a language", 'languages = ["zh-CN", "en"]\n[texts.en]\n'
             'promo = { link1 = { text = "a" } }\n', ["texts.en.promo.link1:", "url is the first language's"]),
            # The url may come after the language's table: the check waits for the whole file.
            ("a link's empty text in a language", 'languages = ["zh-CN", "en"]\n[texts.en]\n'
             'promo = { link2 = "" }\n[promo]\nlink2 = { text = "b", url = "https://x.example/" }\n',
             [":3:", "texts.en.promo.link2:", "needs a text", "promo.link2 has one"]),
            ("a progress of its own", 'progress = "bar"\n', ["progress:", '"unpack"']),
        ]
        for name, why in [("", "must not be empty"), ("At/las", "cannot hold"),
                          ("At\\\\las", "cannot hold"), ("Atlas:2", "cannot hold"), ("A*", "cannot hold"),
                          ("A?", "cannot hold"), ('A\\"', "cannot hold"), ("A<", "cannot hold"),
                          ("A>", "cannot hold"), ("A|", "cannot hold"), ("Atlas.", "end in a dot"),
                          ("Atlas ", "end in a dot or a space"), ("CON", "device name"),
                          ("com1", "device name"), ("NUL.txt", "device name")]:
            cases.append(("the name %r" % name, 'name = "%s"\n' % name, [":1:", "name:", why]))
        for label, text, words in cases:
            with self.subTest(label):
                product_file = self.root / "product.toml"
                product_file.write_text(text, encoding="utf-8")
                done = setupkit("build", "--product", product_file, "--stub", self.stub, self.product,
                                "-o", self.setup)
                message = done.stderr.decode("utf-8")
                self.assertEqual(1, done.returncode, message)
                for word in words:
                    self.assertIn(word, message)
                self.assertIn(str(product_file) if words[0].startswith(":") else "", message)
                self.assertEqual(b"an earlier setup program", self.setup.read_bytes())
                self.assertEqual(["Setup.exe"], [p.name for p in self.setup.parent.iterdir()])

    def test_values_at_their_limits_are_taken(self):
        archive = self.root / "product.zip"
        self.assertEqual(0, setupkit("pack", self.product, archive).returncode)
        rows = [[(x % 256, y, 255 - x % 256, 255) for x in range(303)] for y in range(72)]
        (self.root / "widest.png").write_bytes(png(rows, row_filter=4, chunks=[b"tEXt"]))
        (self.root / "large.ico").write_bytes(icon_file([256])[0])
        cases = [
            ("every version part at 65535", 'version = "65535.65535.65535.65535"\n'),
            ("a name of 64 bytes", 'name = "%s"\n' % ("A" * 64)),
            # Bytes above 0x7F, which a signed char would take for control characters.
            ("a name of double-byte characters", 'name = "米瑞娃"\n'),
            ("an upper-case scheme", '[promo]\nlink1 = { text = "a", url = "HTTPS://X.EXAMPLE/" }\n'),
            ("a logo of 303 x 72, Paeth rows and a text chunk", 'logo = "widest.png"\n'),
            ("a 256-pixel icon (width byte 0)", 'icon = "large.ico"\n'),
            ("a language's empty text for a link without a url",
             'languages = ["zh-CN", "en"]\n[texts.en]\npromo = { link2 = "" }\n'),
        ]
        for label, text in cases:
            with self.subTest(label):
                product_file = self.root / "product.toml"
                product_file.write_text(text, encoding="utf-8")
                done = setupkit("check", "--product", product_file, archive)
                self.assertEqual(0, done.returncode, done.stderr.decode())

    def test_pack_and_check_require_the_named_program(self):
        product_file = self.root / "product.toml"
        product_file.write_text('program = "App/Atlas.exe"\n', encoding="utf-8")
        only_bin = self.root / "only-bin"
        (only_bin / "Bin").mkdir(parents=True)
        (only_bin / "Bin" / "Kelvoro.exe").write_bytes(b"MZ" * 100)
        archive = self.root / "atlas.zip"
        done = setupkit("pack", "--product", product_file, self.product, archive)
        self.assertEqual(0, done.returncode, done.stderr.decode())
        self.assertEqual(0, setupkit("check", "--product", product_file, archive).returncode)
        without = self.root / "without.zip"
        done = setupkit("pack", "--product", product_file, only_bin, without)
        self.assertEqual(1, done.returncode)
        self.assertIn(f"{product_file}:1: program: App/Atlas.exe is not in the product",
                      done.stderr.decode())
        self.assertFalse(without.exists())
        self.assertEqual(0, setupkit("pack", only_bin, without).returncode)
        done = setupkit("check", "--product", product_file, without)
        self.assertEqual(1, done.returncode)
        self.assertIn(f"{product_file}:1: program: the archive has no App/Atlas.exe",
                      done.stdout.decode())

    def test_a_longer_name_leaves_less_room_for_the_products_names(self):
        deep = self.product / ("d" * 100) / ("f" * 100 + ".txt")  # 205 bytes below the folder
        deep.parent.mkdir()
        deep.write_bytes(b"deep")
        archive = self.root / "deep.zip"
        self.assertEqual(0, setupkit("pack", self.product, archive).returncode)
        product_file = self.root / "product.toml"
        # C:\Program Files (x86)\NAME\ and the name stay below MAX_PATH (260).
        for name, code in (("A" * 30, 0), ("A" * 31, 1)):
            with self.subTest(name=name):
                product_file.write_text('name = "%s"\n' % name, encoding="utf-8")
                done = setupkit("check", "--product", product_file, archive)
                self.assertEqual(code, done.returncode, done.stderr.decode())
                if code:
                    self.assertIn("longer than 204 bytes", done.stdout.decode())
                    self.assertIn("give the product a shorter name", done.stdout.decode())

if __name__ == "__main__":
    case_report.main()
