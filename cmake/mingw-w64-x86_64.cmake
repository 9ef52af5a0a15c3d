# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiling the Windows program with Debian's mingw-w64, POSIX thread
# model (std::thread and friends need it).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VELKARI_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VELKARI_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VELKARI_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${VELKARI_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VELKARI_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program is linked statically, so that it needs no DLL beside it:
# neither the C++ runtime nor winpthread.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")

# Test programs run under Wine, in a prefix of the build tree's own.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run")
