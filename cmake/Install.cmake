# SPDX-License-Identifier: MIT
# Installation as a desktop program, and its Debian package.
#
#   bin/suminosuke                            the launcher, which users start
#   libexec/suminosuke/suminosuke             the program itself
#   libexec/suminosuke/suminosuke-sound.so    its sound playback, loaded at run time
#   share/suminosuke/strokes/*.mem, NOTICE    the stroke files
#   share/suminosuke/voices/*.wav, NOTICE, COPYRIGHT.txt
#                                             the voices, made at build time
#   share/suminosuke/speed.dat                every user's first speed level
#   share/applications/suminosuke.desktop     the menu entry
#   share/icons/hicolor/<N>x<N>/apps/suminosuke.png
#   share/doc/suminosuke/copyright
#   share/man/man1/suminosuke.1.gz, share/man/ja/man1/suminosuke.1.gz
#
# The Debian package adds share/doc/suminosuke/changelog.gz.
#
# The program reads and writes its files in its working directory; the
# launcher gives each user one of their own (install/suminosuke.in).
include(GNUInstallDirs)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(suminosuke_program_dir ${CMAKE_INSTALL_LIBEXECDIR}/suminosuke)
set(suminosuke_data_dir ${CMAKE_INSTALL_DATADIR}/suminosuke)

# The voices: scripts/make-voices speaks every kanji and the greeting into
# build/voices, with Open JTalk and the voice Mei (fetched into build/mei at
# the first build), else with espeak-ng. Beside them go Mei's NOTICE and
# licence text.
set(suminosuke_voices_dir ${CMAKE_BINARY_DIR}/voices)
find_program(SUMINOSUKE_OPEN_JTALK_PROGRAM open_jtalk)
find_program(SUMINOSUKE_ESPEAK_NG espeak-ng)
if(NOT SUMINOSUKE_OPEN_JTALK_PROGRAM AND NOT SUMINOSUKE_ESPEAK_NG)
  message(STATUS "neither Open JTalk nor espeak-ng found: the voices are neither made nor installed")
else()
  get_property(voice_tools DIRECTORY ${CMAKE_SOURCE_DIR}/tools/voices PROPERTY BUILDSYSTEM_TARGETS)
  set(voices_stamp ${CMAKE_BINARY_DIR}/voices.stamp)
  add_custom_command(
    OUTPUT ${voices_stamp}
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/make-voices --fetch ${CMAKE_BINARY_DIR} ${suminosuke_voices_dir}
    COMMAND ${CMAKE_COMMAND} -E touch ${voices_stamp}
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/make-voices ${CMAKE_SOURCE_DIR}/scripts/fetch-voice
            ${CMAKE_SOURCE_DIR}/tools/voices/NOTICE ${voice_tools}
    COMMENT "Making the voices"
    VERBATIM)
  add_custom_target(voices ALL DEPENDS ${voices_stamp})
  install(DIRECTORY ${suminosuke_voices_dir}/ DESTINATION ${suminosuke_data_dir}/voices
    FILES_MATCHING PATTERN "*.wav" PATTERN "NOTICE" PATTERN "COPYRIGHT.txt")
endif()

install(TARGETS suminosuke RUNTIME DESTINATION ${suminosuke_program_dir})
install(TARGETS suminosuke_sound LIBRARY DESTINATION ${suminosuke_program_dir})
# A stripped installation (cmake --install --strip, and the package) also
# loses the sections that only name the compiler.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(file suminosuke suminosuke-sound.so)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${suminosuke_program_dir}/\${file}\"
        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")

# The launcher finds the program and the data from its own place, so the
# paths it holds are relative to the bin folder.
file(RELATIVE_PATH LAUNCHER_TO_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_FULL_LIBEXECDIR}/suminosuke/suminosuke)
file(RELATIVE_PATH LAUNCHER_TO_DATA ${CMAKE_INSTALL_FULL_BINDIR}
  ${CMAKE_INSTALL_FULL_DATADIR}/suminosuke)
configure_file(${CMAKE_SOURCE_DIR}/install/suminosuke.in ${CMAKE_BINARY_DIR}/install/suminosuke @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/install/suminosuke DESTINATION ${CMAKE_INSTALL_BINDIR})

install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/strokes/ DESTINATION ${suminosuke_data_dir}/strokes
  FILES_MATCHING PATTERN "*.mem" PATTERN "NOTICE")
install(FILES ${CMAKE_SOURCE_DIR}/data/speed.dat DESTINATION ${suminosuke_data_dir})
install(FILES ${CMAKE_SOURCE_DIR}/install/suminosuke.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${CMAKE_SOURCE_DIR}/install/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The manual page, in English and in Japanese, compressed as Debian wants it.
set(manual_pages)
foreach(language en ja)
  set(page_source ${CMAKE_SOURCE_DIR}/install/suminosuke.1.in)
  set(page_dir ${CMAKE_INSTALL_MANDIR}/man1)
  if(NOT language STREQUAL en)
    set(page_source ${CMAKE_SOURCE_DIR}/install/suminosuke.${language}.1.in)
    set(page_dir ${CMAKE_INSTALL_MANDIR}/${language}/man1)
  endif()
  set(page ${CMAKE_BINARY_DIR}/man/${language}/suminosuke.1)
  configure_file(${page_source} ${page} @ONLY)
  add_custom_command(OUTPUT ${page}.gz
    COMMAND gzip -9nkf ${page}
    DEPENDS ${page}
    COMMENT "Compressing the ${language} manual page"
    VERBATIM)
  list(APPEND manual_pages ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${page_dir})
endforeach()
add_custom_target(manual ALL DEPENDS ${manual_pages})

# The Debian package: cpack -G DEB in the build folder. Whoever builds it
# names themselves as its maintainer; the project has no address of its own.
set(SUMINOSUKE_DEB_MAINTAINER "" CACHE STRING
  "Maintainer field of the Debian package: name <address>")
# A name, a space and an address in angle brackets (scripts/package checks
# the same). Checked when the package is made, and already here when one is
# given, so that a placeholder copied as it stands ("NAME <ADDRESS>") stops
# the configuration rather than the package after the whole build.
set(SUMINOSUKE_MAINTAINER_PATTERN "^[^<>]*[^<> ] <[^<> @]+@[^<> @]+[.][^<> @]+>$")
if(NOT SUMINOSUKE_DEB_MAINTAINER STREQUAL "" AND NOT SUMINOSUKE_DEB_MAINTAINER MATCHES "${SUMINOSUKE_MAINTAINER_PATTERN}")
  message(FATAL_ERROR
    "パッケージの作成者（SUMINOSUKE_DEB_MAINTAINER）が「${SUMINOSUKE_DEB_MAINTAINER}」です。名前とアドレスが必要です"
    "（例: \"山田 花子 <hanako@example.jp>\"）。\n"
    "SUMINOSUKE_DEB_MAINTAINER is '${SUMINOSUKE_DEB_MAINTAINER}'; it needs a name and an address, "
    "such as \"Hanako Yamada <hanako@example.jp>\".")
endif()
set(CPACK_SUMINOSUKE_MAINTAINER_PATTERN "${SUMINOSUKE_MAINTAINER_PATTERN}")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME suminosuke)
set(CPACK_PACKAGE_VENDOR "The 墨乃介 developers")
set(CPACK_PACKAGE_CONTACT ${SUMINOSUKE_DEB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SUMINOSUKE_DEB_MAINTAINER})
# Read by cpack: the maintainer check before anything is installed, and the
# changelog written into the package's files before they are packed.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/PackageCheck.cmake)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/PackageChangelog.cmake)
set(CPACK_SUMINOSUKE_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_SUMINOSUKE_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "kanji stroke order and readings for the second school year")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "墨乃介 (suminosuke) teaches Japanese primary-school children the stroke order"
  "and the readings of the 160 kanji of the second school year. A click on a"
  "kanji speaks it, shows its stroke count, its readings and a writing hint, and"
  "draws it stroke by stroke. Every user of the computer keeps their own drawing"
  "speed.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries come from dpkg-shlibdeps. The Japanese fonts and Qt's Japanese
# button texts are looked up at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, qt6-translations-l10n")
# Qt plays the sounds through a PulseAudio server.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pulseaudio | pipewire-pulse")
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build[^/]*/")
include(CPack)
