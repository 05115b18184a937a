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
# An end-to-end test: a Python test (see brisolan_add_python_test) that
# drives Windows programs of ours in the run's Wine session through
# tests/support/wine_harness.py. It finds the built programs in BRISOLAN_BIN
# and keeps the screenshots of failed cases under e2e-artifacts/. GUI: the
# test uses the session's display (one such test at a time).
function(brisolan_add_e2e name)
  cmake_parse_arguments(arg "GUI" "" "LABELS" ${ARGN})
  brisolan_add_python_test(${name} ${arg_UNPARSED_ARGUMENTS} LABELS e2e ${arg_LABELS})
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
               "BRISOLAN_BIN=${CMAKE_BINARY_DIR}/bin"
               "BRISOLAN_ARTIFACTS=${CMAKE_BINARY_DIR}/e2e-artifacts")
  if(arg_GUI)
    brisolan_use_wine(${name} GUI)
  else()
    brisolan_use_wine(${name})
  endif()
endfunction()
