# SPDX-License-Identifier: MIT
# cmake -DSOURCE=DIR -DVERSION=2.0 -DOUTPUT=BuildStamp.h -P BuildStamp.cmake
# Writes the build's line of the version window: the program's version, the
# commit it was built from and that commit's date, so that a teacher can
# tell which build a computer or a tablet has. The date is the commit's, not
# the build's, so that two builds of one commit are the same byte for byte.
# The file is rewritten only when the line changes.
execute_process(COMMAND git -C ${SOURCE} log -1 --format=%h%n%cd --date=format:%Y-%m-%d
  OUTPUT_VARIABLE commit RESULT_VARIABLE failed ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
if(failed OR NOT commit MATCHES "^([0-9a-f]+)\n([0-9-]+)$")
  set(line "【ビルド】    ${VERSION}")
else()
  set(line "【ビルド】    ${VERSION} (${CMAKE_MATCH_1})  ${CMAKE_MATCH_2}")
endif()
set(text "// Made by cmake/BuildStamp.cmake.\n#pragma once\n#define SUMINOSUKE_BUILD_LINE \"${line}\"\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE ${OUTPUT} "${text}")
endif()
