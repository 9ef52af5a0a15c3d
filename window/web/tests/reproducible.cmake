# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the web page twice more from SOURCE, in two folders under WORK
# whose paths differ in length, and compares both, file by file and as zips,
# with DIST (the page of the build that runs this).
#   cmake -DSOURCE=... -DDIST=... -DWORK=... -DPYTHON=... -P reproducible.cmake
file(REMOVE_RECURSE ${WORK})
set(dists ${DIST})
foreach(build a longer-folder-name-b)
  set(dir ${WORK}/${build})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${dir}
      -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DVELKARI_BUILD_WINDOW=OFF
      -DVELKARI_BUILD_BENCHMARKS=OFF -DVELKARI_WEB=ON
    RESULT_VARIABLE failed OUTPUT_QUIET)
  if(failed)
    message(FATAL_ERROR "configuring the build in ${dir} failed")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${dir} --target velkari_web
    RESULT_VARIABLE failed OUTPUT_QUIET)
  if(failed)
    message(FATAL_ERROR "building the page in ${dir} failed")
  endif()
  list(APPEND dists ${dir}/window/web/dist)
endforeach()

set(index 0)
foreach(dist IN LISTS dists)
  file(MAKE_DIRECTORY ${WORK}/zip${index})
  execute_process(COMMAND ${PYTHON} ${SOURCE}/window/web/assemble.py zip ${dist}
      ${WORK}/zip${index}/velkari-web.zip RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "packing ${dist} failed")
  endif()
  math(EXPR index "${index} + 1")
endforeach()

list(GET dists 0 first)
file(GLOB names RELATIVE ${first} ${first}/*)
list(LENGTH names count)
if(count LESS 10)
  message(FATAL_ERROR "${first} holds ${count} files, not the page")
endif()
set(differ "")
foreach(dist IN LISTS dists)
  file(GLOB other RELATIVE ${dist} ${dist}/*)
  if(NOT other STREQUAL names)
    list(APPEND differ "${dist} holds other files: ${other}")
  endif()
  foreach(name IN LISTS names)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${first}/${name} ${dist}/${name}
      RESULT_VARIABLE different)
    if(different)
      list(APPEND differ "${dist}/${name}")
    endif()
  endforeach()
endforeach()
foreach(zip 1 2)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/zip0/velkari-web.zip
    ${WORK}/zip${zip}/velkari-web.zip RESULT_VARIABLE different)
  if(different)
    list(APPEND differ "zip${zip}/velkari-web.zip")
  endif()
endforeach()
if(differ)
  message(FATAL_ERROR "not the same byte for byte: ${differ}")
endif()
message(STATUS "three builds of the page: ${count} files and the zip the same byte for byte")
file(REMOVE_RECURSE ${WORK})
