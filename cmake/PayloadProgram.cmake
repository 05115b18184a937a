# brisolan_add_payload_program(NAME [GUI] SOURCES src... LIBS lib...)
# A program that carries the product as the setup program does. On Windows
# it is built the setup program's way: the stub NAME_stub (bin/NAME-stub.exe,
# linked stripped, finding its constants through its own image), then the
# target NAME runs the build machine's `setupkit build` on it and the product
# archive into bin/NAME.exe. On the host, where there is no image to carry
# them, NAME links the test constants made from the same archive.
#
# Every stub is linked with its resources last (cmake/stub_layout.py), so
# that setupkit build can give a maker's program its own version block and
# icon by laying the resource section out anew in their place.
if(WIN32)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  execute_process(COMMAND ${CMAKE_C_COMPILER} -print-prog-name=ld
                  OUTPUT_VARIABLE brisolan_linker OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(BRISOLAN_STUB_LAYOUT ${CMAKE_BINARY_DIR}/stub_layout.ld)
  execute_process(COMMAND ${brisolan_linker} --verbose
                  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/stub_layout.py
                          ${BRISOLAN_STUB_LAYOUT}
                  RESULT_VARIABLE layout_result)
  if(NOT layout_result EQUAL 0)
    message(FATAL_ERROR "cannot write the stub's linker script ${BRISOLAN_STUB_LAYOUT}")
  endif()
endif()

function(brisolan_add_payload_program name)
  cmake_parse_arguments(arg "GUI" "" "SOURCES;LIBS" ${ARGN})
  if(NOT WIN32)
    add_executable(${name} ${arg_SOURCES})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${arg_LIBS} brisolan_test_constants)
    return()
  endif()
  set(kind)
  if(arg_GUI)
    set(kind WIN32)
  endif()
  add_executable(${name}_stub ${kind} ${arg_SOURCES})
  set_target_properties(${name}_stub PROPERTIES OUTPUT_NAME ${name}-stub)
  target_include_directories(${name}_stub PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name}_stub PRIVATE ${arg_LIBS} brisolan_image_constants)
  target_link_options(${name}_stub PRIVATE -s  # no symbol table after the last section
                      -Wl,-T,${BRISOLAN_STUB_LAYOUT})
  set_property(TARGET ${name}_stub APPEND PROPERTY LINK_DEPENDS ${BRISOLAN_STUB_LAYOUT})
  set(program ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${name}.exe)
  add_custom_command(
    OUTPUT ${program}
    COMMAND ${BRISOLAN_BUILD_SETUPKIT} build --stub $<TARGET_FILE:${name}_stub>
            ${BRISOLAN_PRODUCT_ARCHIVE_FILE} -o ${program}
    DEPENDS ${name}_stub brisolan_product_check ${BRISOLAN_PRODUCT_ARCHIVE_FILE}
            ${BRISOLAN_BUILD_SETUPKIT_DEPENDS}
    COMMENT "setupkit build: ${name}.exe from its stub and the product archive"
    VERBATIM)
  add_custom_target(${name} ALL DEPENDS ${program})
endfunction()
