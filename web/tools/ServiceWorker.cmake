# SPDX-License-Identifier: MIT
# cmake -DSITE=DIR -DTEMPLATE=sw.js.in -P ServiceWorker.cmake
# Writes DIR/sw.js from the template: @FILES@ becomes the list of every file
# of the site (as the page asks for them, percent-encoded), @VERSION@ a
# digest of all their contents, so that any change makes a new cache.
file(GLOB_RECURSE files RELATIVE ${SITE} ${SITE}/*)
list(FILTER files EXCLUDE REGEX "(^|/)(sw\\.js|stamp)$")
list(SORT files)
set(listing "")
set(digests "")
foreach(file ${files})
  file(SHA256 ${SITE}/${file} digest)
  string(APPEND digests "${file} ${digest}\n")
  # Percent-encoding of the bytes outside plain ASCII (the kanji file names).
  string(HEX "${file}" hex)
  string(REGEX MATCHALL ".." bytes "${hex}")
  set(encoded "")
  foreach(byte ${bytes})
    if(byte MATCHES "^[0-7]")
      math(EXPR code "0x${byte}")
      string(ASCII ${code} char)
      string(APPEND encoded "${char}")
    else()
      string(TOUPPER "${byte}" upper)
      string(APPEND encoded "%${upper}")
    endif()
  endforeach()
  string(APPEND listing "  './${encoded}',\n")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 VERSION)
set(FILES "${listing}")
configure_file(${TEMPLATE} ${SITE}/sw.js @ONLY)
