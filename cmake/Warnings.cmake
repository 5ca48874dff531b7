# SPDX-License-Identifier: MIT
# Warnings for every target of the project, sanitizers when asked for.
add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
if(SUMINOSUKE_WERROR)
  add_compile_options(-Werror)
endif()
if(SUMINOSUKE_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
