/* The setup window's six pictures, stored whole in the program's read-only
   data. Each has a start and an end symbol; embedded_pictures.cc turns them
   into byte spans. The files are found through the assembler's include path
   (app/assets), and a change to any of them reassembles this file. */
#if defined(_WIN32)
#define SYMBOL(name) _##name
        .section .rdata,"dr"
#else
#define SYMBOL(name) name
        .section .note.GNU-stack,"",@progbits
        .section .rodata
#endif

.macro picture name, file
        .globl SYMBOL(brisolan_picture_)\name\()_start
        .globl SYMBOL(brisolan_picture_)\name\()_end
        .balign 16
SYMBOL(brisolan_picture_)\name\()_start:
        .incbin "\file"
SYMBOL(brisolan_picture_)\name\()_end:
.endm

        picture finish, "finish.jpg"
        picture install, "install.jpg"
        picture install_hover, "install_hover.jpg"
        picture close, "close.jpg"
        picture close_hover, "close_hover.jpg"
        picture logo, "logo.png"
