# brisolan_texts_header(TARGET TEXTS HEADER NAMESPACE)
# Writes HEADER (a path below the current build folder's generated/, as its
# sources include it, e.g. app/window_texts.h) from the UTF-8 text table
# TEXTS with each text as code page 936 bytes in NAMESPACE
# (make_texts_header.py), and adds it to TARGET's sources and include path.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

function(brisolan_texts_header target texts header namespace)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/generated)
  get_filename_component(header_dir ${dir}/${header} DIRECTORY)
  add_custom_command(
    OUTPUT ${dir}/${header}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${header_dir}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/make_texts_header.py
            ${CMAKE_CURRENT_SOURCE_DIR}/${texts} ${dir}/${header} ${namespace}
    DEPENDS ${texts} ${PROJECT_SOURCE_DIR}/cmake/make_texts_header.py
    COMMENT "Writing ${texts} in code page 936"
    VERBATIM)
  target_sources(${target} PRIVATE ${dir}/${header})
  target_include_directories(${target} PUBLIC ${dir})
endfunction()

# brisolan_word_sets(TARGET HEADER NAMESPACE TABLE...)
# Writes HEADER (below the build folder's generated/) with the Words struct
# and one set per TABLE, in the order given (make_word_sets.py), and adds it
# to TARGET's sources and include path.
function(brisolan_word_sets target header namespace)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/generated)
  get_filename_component(header_dir ${dir}/${header} DIRECTORY)
  set(tables "")
  foreach(table ${ARGN})
    list(APPEND tables ${CMAKE_CURRENT_SOURCE_DIR}/${table})
  endforeach()
  add_custom_command(
    OUTPUT ${dir}/${header}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${header_dir}
    COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/make_word_sets.py
            ${dir}/${header} ${namespace} ${tables}
    DEPENDS ${tables} ${PROJECT_SOURCE_DIR}/cmake/make_word_sets.py
            ${PROJECT_SOURCE_DIR}/cmake/make_texts_header.py
    COMMENT "Writing the word sets in code page 936"
    VERBATIM)
  target_sources(${target} PRIVATE ${dir}/${header})
  target_include_directories(${target} PUBLIC ${dir})
endfunction()
