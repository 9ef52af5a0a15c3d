# SPDX-License-Identifier: GPL-3.0-or-later
# Testing the Windows program from Linux: GoogleTest built from Debian's
# source package with the cross compiler, and every test program run under
# Wine (the toolchain's CMAKE_CROSSCOMPILING_EMULATOR).

set(VELKARI_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian's googletest)")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(${VELKARI_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# It defines GTest::gtest and GTest::gtest_main itself.

# Every Wine test shares the build tree's prefix; this creates it once,
# before any of them.
add_test(NAME win32.prefix COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} cmd /c exit 0)
set_tests_properties(win32.prefix PROPERTIES FIXTURES_SETUP wine_prefix LABELS win32 TIMEOUT 600
  ENVIRONMENT VELKARI_WINE_PREFIX=${PROJECT_BINARY_DIR}/wine-prefix)
