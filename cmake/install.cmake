# What `cmake --install` puts where (GNU directories under CMAKE_INSTALL_PREFIX), and the
# Debian package CPack makes of it (`cpack -G DEB` in the build directory).
#
#   bin/DSLG, bin/GLMSXLAT, bin/dslg-print-preview    the programs
#   share/kvdslg/*.FRM                                the printer templates; DSLG uses them
#                                                     when its current directory has none
#   share/man/man1/DSLG.1, GLMSXLAT.1                 the manual pages
#   share/doc/kvdslg/                                 README, docs, and under examples/ the
#                                                     demo data and fleet system exports

set(DSLG_DATA_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/kvdslg)

install(TARGETS DSLG RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET GLMSXLAT)
  install(TARGETS GLMSXLAT RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# dslg-print-preview installs itself (tools/print_preview).

file(GLOB dslg_templates CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/templates/*.FRM)
install(FILES ${dslg_templates} DESTINATION ${DSLG_DATA_INSTALL_DIR})

install(FILES ${CMAKE_SOURCE_DIR}/man/DSLG.1 ${CMAKE_SOURCE_DIR}/man/GLMSXLAT.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

file(GLOB dslg_docs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/*.md ${CMAKE_SOURCE_DIR}/docs/*.png)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${dslg_docs} DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(EXISTS ${CMAKE_SOURCE_DIR}/docs/images)
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs/images DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
file(GLOB dslg_demo CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/demo/*)
install(FILES ${dslg_demo} DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# --- Debian package ----------------------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kvdslg)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "KV DSLG")
set(CPACK_PACKAGE_CONTACT "KV DSLG maintainers <dslg@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "daily shop log of a vehicle maintenance shop")
set(CPACK_PACKAGE_DESCRIPTION
    "DSLG keeps the daily shop log form of a vehicle maintenance shop in a full-screen\n\
terminal program: vehicles in the shop and completed today, the daily closeout into the\n\
history file, searches, printing on HP LaserJet and Epson LQ printers, and the vehicle\n\
master lookup. GLMSXLAT turns the fleet system's text exports into the vehicle lookup file.\n\
Both read and write the files of the MS-DOS originals byte for byte.")
# The package installs where the programs were built to look for their shipped files.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The library dependencies come from the programs themselves (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The print preview draws its text in DejaVu Sans Mono.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-dejavu-core")
include(CPack)
