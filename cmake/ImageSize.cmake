# The setup program's image stays small: under 1 MB besides the product
# archive (tests/win32/program_image checks it). Windows release builds
# compile at -O2 rather than CMake's -O3, whose inlining and unrolling buy a
# setup program nothing it can show, and link with --gc-sections, which drops
# the sections nothing refers to. With the static libraries as
# scripts/bootstrap builds them (a section per function and datum, no unwind
# tables) that is libpng's write side, zlib's deflate behind it and
# libjpeg-turbo's encoder SIMD. The linker keeps every .eh_frame and what it
# describes, so functions with unwind tables (our C++ and libstdc++'s) stay.
#
# Sections start at page boundaries in the file too (a file alignment of
# 4096 rather than 512, some 25 KB of padding): Wine maps a section from the
# file only when its file offset is page-aligned and otherwise copies it into
# private memory, which for the section holding the archive is the archive's
# size again.
if(WIN32)
  string(REPLACE "-O3" "-O2" CMAKE_C_FLAGS_RELEASE "${CMAKE_C_FLAGS_RELEASE}")
  string(REPLACE "-O3" "-O2" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
  add_link_options(-Wl,--gc-sections -Wl,--file-alignment,4096)
endif()

# The window, the flow and the platform run once per click: on Windows they
# are compiled for size (-Os), which keeps the image under its limit as the
# setup grows, while the reader, the extract operation and the libraries
# keep -O2 for the unpacking's speed.
function(brisolan_compile_for_size target)
  if(WIN32)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Os>)
  endif()
endfunction()

# The setup program's own code (the window and the flow, the platform, the
# program's start) is compiled on Windows without exceptions and unwind
# tables, some 48 KB of .eh_frame, landing pads and their tables. Nothing in
# it throws or catches. operator new does not throw in the setup program: its
# new handler ends the process ("Memory could not be had."). Any other
# exception a library call there could raise is caught nowhere, and an
# uncaught exception ends the program in std::terminate before any frame is
# unwound, whether the frames it would cross have unwind tables or not.
# Libraries other programs link keep their tables: setupkit catches
# std::bad_alloc through the port and the reader, and the pictures catch it
# themselves.
function(brisolan_compile_without_exceptions target)
  if(WIN32)
    target_compile_options(${target} PRIVATE -fno-exceptions -fno-asynchronous-unwind-tables)
  endif()
endfunction()
