# SPDX-License-Identifier: MIT
# The hardening Debian builds its packages with, for the optimised builds the
# package is made from: fortified string and memory functions, the stack
# protector, position-independent executables, and a relocation table that is
# bound at start and then read-only. The sanitizer and fuzzer builds keep
# their own instrumentation instead; WebAssembly has none of these. The package strips the program of its
# symbols and of the .comment and .note sections (cmake/Install.cmake).
if(SUMINOSUKE_SANITIZE OR SUMINOSUKE_FUZZ OR EMSCRIPTEN)
  return()
endif()

set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported(LANGUAGES CXX)

# _FORTIFY_SOURCE works only with optimisation; a Debug build goes without.
add_compile_options(
  $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE>
  $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>
  -fstack-protector-strong)
add_link_options(-Wl,-z,relro,-z,now)
