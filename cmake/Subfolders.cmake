# SPDX-License-Identifier: MIT
# Adds every folder below the current one that has a CMakeLists.txt: each
# test group, tool and benchmark lives in a folder of its own.
function(suminosuke_add_subfolders)
  file(GLOB folders LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(folder ${folders})
    if(EXISTS ${folder}/CMakeLists.txt)
      add_subdirectory(${folder})
    endif()
  endforeach()
endfunction()
