# Running Windows test programs under Wine from ctest.
#
# brisolan_use_wine(TEST [GUI] [LOCALE l]) marks a ctest test as one that
# needs the test run's Wine prefix (and, with GUI, its private Xvfb display);
# with a LOCALE other than zh_CN.UTF-8, that locale's own session. The
# prefix is made and warmed up once per ctest run by the fixture tests
# wine.setup / wine.cleanup (scripts/wine-session), which also stop every
# process they started. GUI tests share one display and take a resource lock
# so they run one at a time.
set(BRISOLAN_WINE_STATE ${CMAKE_BINARY_DIR}/wine CACHE INTERNAL "")

function(brisolan_use_wine test)
  cmake_parse_arguments(arg "GUI" "LOCALE" "" ${ARGN})
  set(fixture wine)
  set(state ${BRISOLAN_WINE_STATE})
  set(display display)
  if(arg_LOCALE AND NOT arg_LOCALE STREQUAL "zh_CN.UTF-8")
    # A session of its own under that locale (brisolan_wine_locale_session).
    set(fixture wine.${arg_LOCALE})
    set(state ${BRISOLAN_WINE_STATE}-${arg_LOCALE})
    set(display display.${arg_LOCALE})
  endif()
  set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED ${fixture})
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT
               "WINEPREFIX=${state}/prefix"
               "BRISOLAN_WINE_STATE=${state}")
  if(arg_LOCALE)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "BRISOLAN_WINE_LOCALE=${arg_LOCALE}")
  endif()
  # Tests use the session's private display, never the developer's screen.
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT_MODIFICATION "DISPLAY=unset:")
  if(arg_GUI)
    set_property(TEST ${test} APPEND PROPERTY RESOURCE_LOCK ${display})
  endif()
endfunction()

# brisolan_wine_locale_session(LOCALE): the fixture wine.LOCALE, a Wine
# session of its own (prefix, wineserver, Xvfb) under LOCALE
# (scripts/wine-session with BRISOLAN_WINE_LOCALE), for the tests that
# brisolan_use_wine(... LOCALE LOCALE) marks.
function(brisolan_wine_locale_session locale)
  set(state ${BRISOLAN_WINE_STATE}-${locale})
  add_test(NAME wine.${locale}.setup COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-session up ${state})
  set_tests_properties(wine.${locale}.setup PROPERTIES FIXTURES_SETUP wine.${locale} TIMEOUT 300
                       LABELS wine ENVIRONMENT "BRISOLAN_WINE_LOCALE=${locale};BRISOLAN_DESKTOP_KEEPER=$<TARGET_FILE:desktop_keeper>")
  add_test(NAME wine.${locale}.cleanup COMMAND ${CMAKE_SOURCE_DIR}/scripts/wine-session down ${state})
  set_tests_properties(wine.${locale}.cleanup PROPERTIES FIXTURES_CLEANUP wine.${locale} TIMEOUT 60
                       LABELS wine ENVIRONMENT "BRISOLAN_WINE_LOCALE=${locale}")
endfunction()

# brisolan_add_e2e(NAME SCRIPT script.py [GUI] [LOCALE l] [ARGS arg...] [LABELS l...] [TIMEOUT s])
# An end-to-end test: a Python test (see brisolan_add_python_test) that
# drives Windows programs of ours in the run's Wine session through
# tests/support/wine_harness.py. It finds the built programs in BRISOLAN_BIN
# and keeps the screenshots of failed cases under e2e-artifacts/. GUI: the
# test uses the session's display (one such test at a time).
function(brisolan_add_e2e name)
  cmake_parse_arguments(arg "GUI" "LOCALE" "LABELS" ${ARGN})
  brisolan_add_python_test(${name} ${arg_UNPARSED_ARGUMENTS} LABELS e2e ${arg_LABELS})
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
               "BRISOLAN_BIN=${CMAKE_BINARY_DIR}/bin"
               "BRISOLAN_ARTIFACTS=${CMAKE_BINARY_DIR}/e2e-artifacts")
  set(options)
  if(arg_GUI)
    list(APPEND options GUI)
  endif()
  if(arg_LOCALE)
    list(APPEND options LOCALE ${arg_LOCALE})
  endif()
  brisolan_use_wine(${name} ${options})
endfunction()
