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

# The folder dialog's prompt.
folder_dialog_title = "请选择安装位置"

# The row at the bottom: a label and two links. A link with a url opens it in
# the user's browser, with the user's own rights (http:// or https:// only);
# a link without one does nothing. show = false hides the whole row.
[promo]
show = true
label = "特别推荐："
link1 = { text = "Tolvane", url = "" }
link2 = { text = "Pirstell", url = "" }
)toml";

}  // namespace maker
