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
