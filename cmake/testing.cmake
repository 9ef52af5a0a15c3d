# SPDX-License-Identifier: GPL-3.0-or-later
# GoogleTest for the project's unit tests, on both platforms, and
# velkari_add_gtests() to register a GoogleTest program with CTest:
#
#   velkari_add_gtests(TARGET [LABELS label...])
#
# Natively each case becomes a CTest test of its own. The Windows programs run
# under Wine, where a process start costs about a second, so there each
# program runs as one CTest test with all its cases (GoogleTest still prints
# every case and its result).
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows-testing.cmake)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

function(velkari_add_gtests target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LABELS")
  if(WIN32)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES LABELS "${arg_LABELS};win32" TIMEOUT 300
      FIXTURES_REQUIRED wine_prefix)
  else()
    gtest_discover_tests(${target} PROPERTIES LABELS "${arg_LABELS}")
  endif()
endfunction()
