/* The setup window's six pictures, stored whole in the program's read-only
   data, each under a symbol of its own. The files are found through the
   assembler's include path (app/assets); a change to any of them
   reassembles this file, and a file whose size is not the one the build
   recorded (embedded_picture_sizes.h, for the C++ side) stops the build. */
#include "app/pictures/embedded_picture_sizes.h"

#if defined(_WIN32)
#define SYMBOL(name) _##name
        .section .rdata,"dr"
#else
#define SYMBOL(name) name
        .section .note.GNU-stack,"",@progbits
        .section .rodata
#endif

.macro picture name, file, size
        .globl SYMBOL(brisolan_picture_)\name
        .balign 16
SYMBOL(brisolan_picture_)\name:
        .incbin "\file"
        .if . - SYMBOL(brisolan_picture_)\name - \size
        .error "the size of \file differs from embedded_picture_sizes.h: configure again"
        .endif
.endm

        picture finish, "finish.jpg", BRISOLAN_PICTURE_FINISH_SIZE
        picture install, "install.jpg", BRISOLAN_PICTURE_INSTALL_SIZE
        picture install_hover, "install_hover.jpg", BRISOLAN_PICTURE_INSTALL_HOVER_SIZE
        picture close, "close.jpg", BRISOLAN_PICTURE_CLOSE_SIZE
        picture close_hover, "close_hover.jpg", BRISOLAN_PICTURE_CLOSE_HOVER_SIZE
        picture logo, "logo.png", BRISOLAN_PICTURE_LOGO_SIZE
