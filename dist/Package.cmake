# The Debian package. Its shared-library dependencies are computed from the binaries by dpkg-shlibdeps;
# the desktop's MIME, menu and icon caches follow through dpkg triggers (control/triggers), so the
# package needs no maintainer script of its own.
set(VORTIK_HOMEPAGE "https://vortik.example.org" CACHE STRING "The project's home page, named by the package and the AppStream entry")
# The day this version was released, for the AppStream entry and the package's changelog.
set(VORTIK_RELEASE_DATE "2026-12-15")
set(VORTIK_PACKAGE_RELEASE 1)
set(VORTIK_MAINTAINER "Vortik maintainers <maintainers@vortik.invalid>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vortik)
set(CPACK_PACKAGE_VENDOR Corvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VORTIK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "development environment for the MIX computer")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VORTIK_PACKAGE_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VORTIK_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The long description: CPack puts the summary in front and indents each line; an empty line
# separates paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vortik is a desktop IDE for the MIX computer, the 4000-word machine with
registers A, X, I1-I6 and J, an overflow toggle, a comparison indicator and
character devices. Write MIX assembly in its editor, assemble it with one
key, run or single-step it on a simulated machine, and watch a debugger
listing, the registers, the memory and five devices.

vortik-run assembles and runs programs from the command line and checks a
whole pile of them against the expected output, with a verdict for each.")

set(package_control ${CMAKE_CURRENT_BINARY_DIR}/package)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/package/triggers ${package_control}/triggers COPYONLY)
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${package_control}/triggers)

# What Debian keeps beside every package: the copyright and the changelog.
set(package_doc ${CMAKE_INSTALL_DATADIR}/doc/vortik)
execute_process(COMMAND date -u -d "${VORTIK_RELEASE_DATE}" "+%a, %d %b %Y 00:00:00 +0000"
  OUTPUT_VARIABLE release_day OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/package/changelog.in ${package_control}/changelog.Debian @ONLY)
add_custom_command(OUTPUT ${package_control}/changelog.Debian.gz
  COMMAND gzip -9nkf ${package_control}/changelog.Debian
  DEPENDS ${package_control}/changelog.Debian)
add_custom_target(vortik_package_changelog ALL DEPENDS ${package_control}/changelog.Debian.gz)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/package/copyright ${package_control}/changelog.Debian.gz
  DESTINATION ${package_doc})

include(CPack)
