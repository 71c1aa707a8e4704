# What `cmake --install` puts where (GNU directories under CMAKE_INSTALL_PREFIX), and the
# Debian packages CPack makes of it (`cpack -G DEB` in the build directory).
#
# Package kvdslg (install component "dslg", the default of every install() without one):
#   bin/DSLG, bin/GLMSXLAT                           the programs
#   share/kvdslg/*.FRM                               the printer templates; DSLG uses them
#                                                    when its current directory has none
#   share/man/man1/DSLG.1.gz, GLMSXLAT.1.gz          the manual pages
#   share/doc/kvdslg/                                copyright, changelog.gz, README, docs,
#                                                    and under examples/ the demo data and
#                                                    fleet system exports
# Package kvdslg-print-preview (component ${DSLG_PREVIEW_COMPONENT}, built only with cairo):
#   bin/dslg-print-preview, its manual page, share/doc/kvdslg-print-preview/
#
# A program for the preview package installs with COMPONENT ${DSLG_PREVIEW_COMPONENT} and
# gives its manual page to dslg_install_man_page(page.1 ${DSLG_PREVIEW_COMPONENT}).

# The Windows build ships a ZIP and an installer instead.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows_package.cmake)
  return()
endif()

set(DSLG_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/kvdslg)

install(TARGETS DSLG RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET GLMSXLAT)
  install(TARGETS GLMSXLAT RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

file(GLOB dslg_templates CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/templates/*.FRM)
install(FILES ${dslg_templates} DESTINATION ${DSLG_DATA_INSTALL_DIR})

dslg_install_man_page(${CMAKE_SOURCE_DIR}/man/DSLG.1 dslg)
dslg_install_man_page(${CMAKE_SOURCE_DIR}/man/GLMSXLAT.1 dslg)

file(GLOB dslg_docs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.md ${CMAKE_SOURCE_DIR}/docs/*.png)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${dslg_docs} DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(EXISTS ${CMAKE_SOURCE_DIR}/docs/images)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/images DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
file(GLOB dslg_demo CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/demo/*)
install(FILES ${dslg_demo} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# The copyright file (the MIT license of LICENSE in Debian's machine-readable form) and the
# changelog, compressed without a time stamp, in each package's documentation directory.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE dslg_license)
string(REGEX REPLACE "^MIT License\n\n" "" dslg_license "${dslg_license}")
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" _ "${dslg_license}")
set(dslg_copyright_holder "${CMAKE_MATCH_1}")
string(REGEX REPLACE "\n$" "" dslg_license "${dslg_license}")
string(REGEX REPLACE "\n\n" "\n.\n" dslg_license "${dslg_license}")
string(REGEX REPLACE "\n" "\n " dslg_license "${dslg_license}")
file(WRITE ${CMAKE_BINARY_DIR}/packaging/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: kvdslg

Files: *
Copyright: ${dslg_copyright_holder}
License: Expat
 ${dslg_license}
")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(dslg_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)

set(dslg_packages dslg kvdslg)
if(DSLG_BUILD_PREVIEW)
  list(APPEND dslg_packages ${DSLG_PREVIEW_COMPONENT} ${DSLG_PREVIEW_PACKAGE})
endif()
set(CPACK_COMPONENTS_ALL "")
while(dslg_packages)
  list(POP_FRONT dslg_packages component package)
  list(APPEND CPACK_COMPONENTS_ALL ${component})
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${package})
  install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endwhile()

# --- Debian packages ---------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_PACKAGE_NAME kvdslg)
set(CPACK_PACKAGE_VERSION ${DSLG_VERSION})
set(CPACK_PACKAGE_VENDOR "KV DSLG")
set(CPACK_PACKAGE_CONTACT "KV DSLG maintainers <maintainers@kvdslg.example.org>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://kvdslg.example.org/")
# The package installs where the programs were built to look for their shipped files.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The library dependencies come from the programs themselves (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_DSLG_DESCRIPTION "daily shop log of a vehicle maintenance shop
DSLG keeps the daily shop log form of a vehicle maintenance shop in a
full-screen terminal program: the vehicles in the shop and those completed
today, the daily closeout into the history file, searches, printing on HP
LaserJet and Epson LQ printers, and the vehicle master lookup. GLMSXLAT turns
the fleet system's text exports into the vehicle lookup file. Both read and
write the files of the MS-DOS originals byte for byte.")
# Printer ports that name a CUPS queue print through lp.
set(CPACK_DEBIAN_DSLG_PACKAGE_SUGGESTS "cups-client")
if(DSLG_BUILD_PREVIEW)
  set(CPACK_DEBIAN_DSLG_PACKAGE_SUGGESTS "cups-client, ${DSLG_PREVIEW_PACKAGE}")
  set(CPACK_DEBIAN_${DSLG_PREVIEW_COMPONENT_UPPER}_DESCRIPTION
      "print preview of the KV DSLG shop log form
dslg-print-preview draws the print stream DSLG sends to an HP LaserJet or an
Epson LQ as the printer would put it on paper: PNG pages and a PDF. DSLG's
render and pdf printer ports use it to print the form as a normal document.
dslg-history writes the shop's history file as CSV and as a report of vehicles
completed, days in shop and comebacks, with bar charts.")
  # The pages are drawn in DejaVu Sans Mono.
  set(CPACK_DEBIAN_${DSLG_PREVIEW_COMPONENT_UPPER}_PACKAGE_DEPENDS "fonts-dejavu-core")
endif()
include(CPack)
