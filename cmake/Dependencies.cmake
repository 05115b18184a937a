# zlib, libdeflate (the reader's CRC-32), libpng, libjpeg and GoogleTest. The host build takes Debian's
# packages; the Windows build takes the static libraries that
# scripts/bootstrap builds from Debian's sources into build/deps/win32
# (found through CMAKE_PREFIX_PATH, set by the win32 preset).
# BRISOLAN_STATIC_TOOLS (the maker's kits for Linux, scripts/dist) takes
# static libraries too (Debian's on x86-64, the bootstrap's arm64 builds in
# build/deps/linux-arm64), so the kit's setupkit needs nothing but the kernel.
# BRISOLAN_KIT_ONLY builds setupkit alone, which needs no picture library.
if(WIN32 OR BRISOLAN_STATIC_TOOLS)
  set(ZLIB_USE_STATIC_LIBS ON)
  set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
endif()
find_package(ZLIB REQUIRED)
find_path(LIBDEFLATE_INCLUDE_DIR libdeflate.h REQUIRED)
find_library(LIBDEFLATE_LIBRARY NAMES deflate REQUIRED)
add_library(libdeflate::libdeflate UNKNOWN IMPORTED)
set_target_properties(libdeflate::libdeflate PROPERTIES IMPORTED_LOCATION ${LIBDEFLATE_LIBRARY}
                      INTERFACE_INCLUDE_DIRECTORIES ${LIBDEFLATE_INCLUDE_DIR})
if(NOT BRISOLAN_KIT_ONLY)
  find_package(PNG REQUIRED)
  find_package(JPEG REQUIRED)
endif()
if(BRISOLAN_TESTS)
  find_package(GTest REQUIRED)
endif()
