# Reproducible builds: the same sources and product archive give the same
# bytes, whatever the checkout's path and whenever it is built. Compiled
# paths are made relative to the source and build folders; the Windows
# linker writes no time stamp into the PE header (windres writes none into
# the resources) and, in release builds, no symbol table, which would name
# the folders the static libraries' objects were assembled in.
add_compile_options(
  "$<$<COMPILE_LANGUAGE:C,CXX,ASM>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=>"
  "$<$<COMPILE_LANGUAGE:C,CXX,ASM>:-ffile-prefix-map=${CMAKE_BINARY_DIR}/=build/>")
if(WIN32)
  add_link_options(-Wl,--no-insert-timestamp "$<$<CONFIG:Release>:-s>")
endif()
