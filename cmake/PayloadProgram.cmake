# brisolan_add_payload_program(NAME [GUI] SOURCES src... LIBS lib...)
# A program that carries the product as the setup program does. On Windows
# it is built the setup program's way: the stub NAME_stub (bin/NAME-stub.exe,
# linked stripped, finding its constants through its own image), then the
# target NAME runs the build machine's `setupkit build` on it and the product
# archive into bin/NAME.exe. On the host, where there is no image to carry
# them, NAME links the test constants made from the same archive.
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
  target_link_options(${name}_stub PRIVATE -s)  # no symbol table after the last section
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
