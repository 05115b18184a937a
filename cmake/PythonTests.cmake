# brisolan_add_python_test(NAME SCRIPT script.py [ARGS arg...] [LABELS l...] [TIMEOUT s])
# A test written in Python 3 (standard library only) run by Debian's own
# interpreter (the python3 first on PATH may be a separate install). The
# script imports helpers from tests/support and reports its cases through
# case_report.main() to test-results/NAME.xml, which the summary counts.
function(brisolan_add_python_test name)
  cmake_parse_arguments(arg "" "SCRIPT;TIMEOUT" "ARGS;LABELS" ${ARGN})
  if(NOT arg_SCRIPT)
    message(FATAL_ERROR "brisolan_add_python_test(${name}): SCRIPT is required")
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 300)
  endif()
  add_test(NAME ${name}
           COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/${arg_SCRIPT} ${arg_ARGS})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT} LABELS "${arg_LABELS}")
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
               "PYTHONPATH=${CMAKE_SOURCE_DIR}/tests/support"
               "PYTHONDONTWRITEBYTECODE=1"
               "BRISOLAN_TEST_REPORT=${CMAKE_BINARY_DIR}/test-results/${name}.xml")
endfunction()
