/* The program's version and names: one place for the version resource
   (app/resources.rc, through windres's preprocessor) and for the code.
   Preprocessor definitions only, so that the resource compiler reads it. */
#ifndef BRISOLAN_APP_VERSION_H
#define BRISOLAN_APP_VERSION_H

#define BRISOLAN_VERSION_MAJOR 1
#define BRISOLAN_VERSION_MINOR 0
#define BRISOLAN_VERSION_PATCH 0
#define BRISOLAN_VERSION_BUILD 0
#define BRISOLAN_VERSION_TEXT "1.0.0.0"

/* UTF-8; resources.rc is read as code page 65001 and stores UTF-16. */
#define BRISOLAN_PRODUCT_NAME "Brisolan （PC版）_Setup..."
#define BRISOLAN_MAKER "Brisolan Setup developers"
#define BRISOLAN_FILE_DESCRIPTION "Brisolan setup program, by the Brisolan Setup developers"
#define BRISOLAN_COMMENTS "Installs Brisolan. Made by the Brisolan Setup developers."
#define BRISOLAN_COPYRIGHT "Copyright (C) 2026 Brisolan Setup developers"

#endif
