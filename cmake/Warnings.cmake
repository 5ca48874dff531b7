# SPDX-License-Identifier: MIT
# Warnings for every target of the project, sanitizers when asked for.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # Qt Test's QSKIP passes an empty variadic argument, which Clang's pedantic
  # mode reports in every test that skips.
  add_compile_options(-Wno-gnu-zero-variadic-macro-arguments)
endif()
if(SUMINOSUKE_WERROR)
  add_compile_options(-Werror)
endif()
if(SUMINOSUKE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
