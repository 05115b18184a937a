// The product file template (see product_template.h). Its values are the
// stub's own: the flow's texts (flow_texts_and_defaults.txt), the window's
// captions (app/window_texts.txt) and the version block (app/version.h);
// tests/host/setupkit_product checks that they agree.
#include "maker/product_file/product_template.h"

namespace maker {

const char kProductTemplate[] = R"toml(# A product file for `setupkit build --product PRODUCT.toml DIR -o SETUP.EXE`.
# Every key is optional: each is shown here with its default, the value the
# setup program has without a product file. Texts must be writable in code
# page 936 (GBK). The icon and logo are found from this file's folder.

# The install folder's last name: D:\NAME, else C:\Program Files (x86)\NAME;
# also the desktop shortcut NAME.lnk and its description. At most 64 bytes in
# code page 936; no \ / : * ? " < > |, no trailing dot or space, no device
# name such as CON.
name = "Brisolan"

# The product's program, a path inside the product (\ or /): the shortcut's
# target and what the finish button starts. The product must hold it.
program = "Bin\\Kelvoro.exe"

# The version block (the file's properties; the elevation prompt shows the
# description): four numbers a.b.c.d, each at most 65535, for the file and
# product versions.
version = "1.0.0.0"
product_name = "Brisolan （PC版）_Setup..."
description = "Brisolan setup program, by the Brisolan Setup developers"
company = "Brisolan Setup developers"
copyright = "Copyright (C) 2026 Brisolan Setup developers"
comments = "Installs Brisolan. Made by the Brisolan Setup developers."

# The program's icon (the file's icon, the window's and the taskbar's): a
# .ico file. "" keeps the setup program's own.
icon = ""

# The logo: a PNG or JPEG of at most 303 x 72 pixels, drawn at the top-left
# corner of its place on the dark background. "" keeps the setup program's own.
logo = ""

# The window's caption at its top left, and the line under the logo.
title = "  Brisolan （PC版）_Setup..."
hint = "原Kelvoro2013（修改版）"

# The folder dialog's prompt. Left as it is, the setup asks in each
# language's own words.
folder_dialog_title = "请选择安装位置"

# The languages the setup speaks: the user's own when it is among them, else
# one of the same primary language, else the first. "zh-CN" (Chinese,
# simplified) and "en" (English). The texts above are the first language's;
# a table [texts.TAG] gives another's (see the end of this file).
languages = ["zh-CN"]

# The window's text, shown on the taskbar and in window lists; "" for none.
window_title = ""

# The progress bar: "animation" fills it in about ten seconds once the
# product is unpacked; "unpack" moves it with the bytes unpacked.
progress = "animation"

# Removal and upgrade: true leaves NAME's folder an Uninstall.exe, a record of
# what the install wrote, and an entry in Windows' list of installed programs
# (Software\Microsoft\Windows\CurrentVersion\Uninstall\ID, with the name,
# version, company and about_url); a later setup of the same id finds the
# installed folder and upgrades it in place. false: the setup program as it
# is without them. id: the entry's key, at most 100 bytes, no \ ("" takes the
# name); about_url: the entry's web address, https:// only ("" none).
uninstall = false
id = ""
about_url = ""

# Installs without a person: true lets the setup program take /S (silent:
# no window at all), /D=PATH (the install folder: last on the line, spaces
# allowed, no quotes), /LOG=FILE (the steps, in UTF-8) and /? (the usage),
# and end with 0 installed, 1 cancelled (also a close before the install
# has ended), 2 a bad command line, 3 a damaged setup, 4 too little room,
# 5 the install failed and changed nothing. false ignores the command line.
unattended = false

# "machine": installed for every user, after the elevation prompt, in
# D:\NAME, else C:\Program Files (x86)\NAME. "user": for the current user
# only, without elevation (the manifest asks asInvoker), in
# %LOCALAPPDATA%\Programs\NAME.
scope = "machine"

# The product's licence, for the package manager's manifest that
# `setupkit winget-manifest` writes (which needs it), e.g. "MIT" or
# "Proprietary". "" gives none.
license = ""

# The row at the bottom: a label and two links. A link with a url opens it in
# the user's browser, with the user's own rights (http:// or https:// only)
# and needs a text; a link without one does nothing. show = false hides the
# whole row.
[promo]
show = true
label = "特别推荐："
link1 = { text = "Tolvane", url = "" }
link2 = { text = "Pirstell", url = "" }

# Another language's texts, for each language after the first in
# `languages`; a text left out is the first language's, and the links keep
# the first language's urls. For example, with languages = ["zh-CN", "en"]:
#
# [texts.en]
# title = "  Brisolan Setup"
# hint = "Kelvoro 2013, modified edition"
# folder_dialog_title = "Choose where to install Brisolan"
# window_title = "Brisolan Setup"
# promo = { label = "See also:", link1 = "Tolvane", link2 = "Pirstell" }
)toml";

}  // namespace maker
