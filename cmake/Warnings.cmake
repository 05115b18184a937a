# Warnings as errors for our own code; third-party code is built elsewhere.
add_library(brisolan_warnings INTERFACE)
target_compile_options(brisolan_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Werror
  -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor -Wold-style-cast
  -Wcast-qual -Wformat=2 -Wimplicit-fallthrough)
if(WIN32)
  # Texts are narrow code page 936 bytes; the A functions are called.
  target_compile_definitions(brisolan_warnings INTERFACE
    WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
endif()
