# A setupkit for the build machine, for cross builds: the Windows build makes
# and checks the product archive it embeds with it. It is this same source
# tree configured for the host (no toolchain file, no tests) in host-tools/
# of the cross build, and rebuilt whenever the cross build runs, so it always
# matches the sources.
#
# Sets BRISOLAN_HOST_SETUPKIT (the program) and the target brisolan_host_tools
# that makes it.
include(ExternalProject)

set(BRISOLAN_HOST_TOOLS_DIR ${CMAKE_BINARY_DIR}/host-tools)
set(BRISOLAN_HOST_SETUPKIT ${BRISOLAN_HOST_TOOLS_DIR}/bin/setupkit)

ExternalProject_Add(brisolan_host_tools
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${BRISOLAN_HOST_TOOLS_DIR}
  STAMP_DIR ${BRISOLAN_HOST_TOOLS_DIR}-stamp
  TMP_DIR ${BRISOLAN_HOST_TOOLS_DIR}-stamp/tmp
  CMAKE_GENERATOR ${CMAKE_GENERATOR}
  CMAKE_ARGS -DBRISOLAN_TESTS=OFF -DCMAKE_BUILD_TYPE=Release
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target setupkit
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${BRISOLAN_HOST_SETUPKIT})
