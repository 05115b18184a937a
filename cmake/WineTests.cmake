# Running Windows test programs under Wine from ctest.
#
# brisolan_use_wine(TEST [GUI]) marks a ctest test as one that needs the
# test run's Wine prefix (and, with GUI, its private Xvfb display). The
# prefix is made and warmed up once per ctest run by the fixture tests
# wine.setup / wine.cleanup (scripts/wine-session), which also stop every
# process they started. GUI tests share one display and take a resource lock
# so they run one at a time.
set(BRISOLAN_WINE_STATE ${CMAKE_BINARY_DIR}/wine CACHE INTERNAL "")

function(brisolan_use_wine test)
  set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED wine)
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
               "WINEPREFIX=${BRISOLAN_WINE_STATE}/prefix"
               "BRISOLAN_WINE_STATE=${BRISOLAN_WINE_STATE}")
  # Tests use the session's private display, never the developer's screen.
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION "DISPLAY=unset:")
  if("GUI" IN_LIST ARGN)
    set_property(TEST ${test} APPEND PROPERTY RESOURCE_LOCK display)
  endif()
endfunction()

# brisolan_add_e2e(NAME SCRIPT script.py [GUI] [ARGS arg...] [LABELS l...] [TIMEOUT s])
# An end-to-end test: a Python script (standard library only, Debian's own
# interpreter) that drives Windows programs of ours in the run's Wine session
# through tests/support/wine_harness.py. The script finds the built programs
# in BRISOLAN_BIN, keeps the screenshots of failed cases under
# e2e-artifacts/, and reports its cases to test-results/NAME.xml. GUI: the
# test uses the session's display (one such test at a time).
function(brisolan_add_e2e name)
  cmake_parse_arguments(arg "GUI" "SCRIPT;TIMEOUT" "ARGS;LABELS" ${ARGN})
  if(NOT arg_SCRIPT)
    message(FATAL_ERROR "brisolan_add_e2e(${name}): SCRIPT is required")
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 300)
  endif()
  add_test(NAME ${name}
           COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/${arg_SCRIPT} ${arg_ARGS})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT} LABELS "e2e;${arg_LABELS}")
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
               "PYTHONPATH=${CMAKE_SOURCE_DIR}/tests/support"
               "PYTHONDONTWRITEBYTECODE=1"
               "BRISOLAN_BIN=${CMAKE_BINARY_DIR}/bin"
               "BRISOLAN_ARTIFACTS=${CMAKE_BINARY_DIR}/e2e-artifacts"
               "BRISOLAN_TEST_REPORT=${CMAKE_BINARY_DIR}/test-results/${name}.xml")
  if(arg_GUI)
    brisolan_use_wine(${name} GUI)
  else()
    brisolan_use_wine(${name})
  endif()
endfunction()
