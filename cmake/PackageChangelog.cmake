# SPDX-License-Identifier: MIT
# Run by cpack after it has installed the package's files into its staging
# folder: writes the changelog a native Debian package carries, from the
# project's version and its history (install/changelog.sh).
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
set(doc_dir ${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${CPACK_SUMINOSUKE_DOCDIR})
file(MAKE_DIRECTORY ${doc_dir})
execute_process(
  COMMAND bash ${CPACK_SUMINOSUKE_SOURCE_DIR}/install/changelog.sh ${CPACK_SUMINOSUKE_SOURCE_DIR}
          ${CPACK_PACKAGE_NAME} ${CPACK_PACKAGE_VERSION} ${CPACK_DEBIAN_PACKAGE_MAINTAINER}
  OUTPUT_FILE ${doc_dir}/changelog
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND gzip -9nf ${doc_dir}/changelog COMMAND_ERROR_IS_FATAL ANY)
