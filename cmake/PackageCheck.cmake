# SPDX-License-Identifier: MIT
# Read by cpack before it builds a package: the Debian package needs a
# maintainer with a name and an address.
if(CPACK_GENERATOR STREQUAL "DEB"
   AND NOT CPACK_DEBIAN_PACKAGE_MAINTAINER MATCHES "${CPACK_SUMINOSUKE_MAINTAINER_PATTERN}")
  message(FATAL_ERROR
    "パッケージの作成者（Maintainer）が「${CPACK_DEBIAN_PACKAGE_MAINTAINER}」です。名前とアドレスが必要です: "
    "cmake -DSUMINOSUKE_DEB_MAINTAINER=\"名前 <アドレス>\" でビルドフォルダーに設定してください。\n"
    "The package's maintainer is '${CPACK_DEBIAN_PACKAGE_MAINTAINER}'; it needs a name and an address: "
    "set the CMake cache variable SUMINOSUKE_DEB_MAINTAINER to \"Name <address>\".")
endif()
