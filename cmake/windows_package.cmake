# What the Windows build ships and how (included by install.cmake when building for Windows).
# Both packages hold the same files, as `cmake --install` lays them out:
#   DSLG.exe, GLMSXLAT.exe     the programs, statically linked: no DLL beside them
#   DSLG.cmd                   starts DSLG in an 80 x 25 console in the current directory
#   *.FRM                      the printer templates, found beside the programs
#   README.txt                 for Windows (CR LF)
#   demo\                      the demo data and the fleet system exports
#   guide\                     the clerk's guide with its pictures, and the printer ports
# `cpack -G ZIP` (or the target package) makes kvdslg-<version>-win64.zip; the target
# windows_installer makes kvdslg-<version>-win64-setup.exe with NSIS's makensis.

set(DSLG_WINDOWS_PACKAGE kvdslg-${DSLG_VERSION}-win64)

# Files of text for Windows get CR LF, whatever the checkout has.
function(dslg_windows_text source destination)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  get_filename_component(name ${source} NAME)
  file(WRITE ${CMAKE_BINARY_DIR}/packaging/windows/${name} "${text}")
  install(FILES ${CMAKE_BINARY_DIR}/packaging/windows/${name} DESTINATION ${destination})
endfunction()

# Each installed file as "<folder>|<name>" ("." the program folder), for the installer's
# lists of files to put in place and to remove.
set(dslg_shipped "")
function(dslg_ship destination)
  foreach(file ${ARGN})
    get_filename_component(name ${file} NAME)
    list(APPEND dslg_shipped "${destination}|${name}")
  endforeach()
  set(dslg_shipped ${dslg_shipped} PARENT_SCOPE)
endfunction()

foreach(program DSLG GLMSXLAT)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION .)
    dslg_ship(. ${program}.exe)
  endif()
endforeach()
if(TARGET DSLG)
  dslg_windows_text(${CMAKE_SOURCE_DIR}/packaging/windows/DSLG.cmd .)
  dslg_ship(. DSLG.cmd)
endif()
dslg_windows_text(${CMAKE_SOURCE_DIR}/packaging/windows/README.txt .)
dslg_ship(. README.txt)

set(dslg_templates EPLQPG1.FRM EPLQPG2.FRM HPLJPG1.FRM HPLJPG2.FRM)
list(TRANSFORM dslg_templates PREPEND ${CMAKE_SOURCE_DIR}/data/templates/)
install(FILES ${dslg_templates} DESTINATION .)
dslg_ship(. ${dslg_templates})

set(dslg_demo DSLG.DAT DSLGDV.DAT GLMSDATA.CFG MODS.TXT VEH.DAT VEHICLE.TXT)
list(TRANSFORM dslg_demo PREPEND ${CMAKE_SOURCE_DIR}/data/demo/)
install(FILES ${dslg_demo} DESTINATION demo)
dslg_ship(demo ${dslg_demo})

set(dslg_guide ${CMAKE_SOURCE_DIR}/docs/guide.md ${CMAKE_SOURCE_DIR}/docs/printing-ports.md)
install(FILES ${dslg_guide} DESTINATION guide)
dslg_ship(guide ${dslg_guide})
# The pictures the guide shows (images/<name>.png).
file(READ ${CMAKE_SOURCE_DIR}/docs/guide.md dslg_guide_text)
string(REGEX MATCHALL "images/[A-Za-z0-9_.-]+\\.png" dslg_pictures "${dslg_guide_text}")
list(REMOVE_DUPLICATES dslg_pictures)
list(TRANSFORM dslg_pictures PREPEND ${CMAKE_SOURCE_DIR}/docs/)
install(FILES ${dslg_pictures} DESTINATION guide/images)
dslg_ship(guide/images ${dslg_pictures})

# --- the ZIP ------------------------------------------------------------------------------
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME kvdslg)
set(CPACK_PACKAGE_VERSION ${DSLG_VERSION})
set(CPACK_PACKAGE_VENDOR "KV DSLG")
set(CPACK_PACKAGE_FILE_NAME ${DSLG_WINDOWS_PACKAGE})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

# --- the installer ------------------------------------------------------------------------
set(DSLG_WINDOWS_STAGE ${CMAKE_BINARY_DIR}/packaging/windows/stage)
set(DSLG_WINDOWS_INSTALLER ${CMAKE_BINARY_DIR}/${DSLG_WINDOWS_PACKAGE}-setup.exe)
set(DSLG_NSIS_INSTALL_FILES "")
set(DSLG_NSIS_REMOVE_FILES "")
set(dslg_folders "")
foreach(entry ${dslg_shipped})
  string(REPLACE "|" ";" parts ${entry})
  list(GET parts 0 folder)
  list(GET parts 1 name)
  if(folder STREQUAL ".")
    set(target "$INSTDIR")
  else()
    string(REPLACE "/" "\\" windows_folder ${folder})
    set(target "$INSTDIR\\${windows_folder}")
    list(APPEND dslg_folders ${folder})
  endif()
  string(APPEND DSLG_NSIS_INSTALL_FILES
         "  SetOutPath \"${target}\"\n  File \"${DSLG_WINDOWS_STAGE}/${folder}/${name}\"\n")
  string(APPEND DSLG_NSIS_REMOVE_FILES "  Delete \"${target}\\${name}\"\n")
endforeach()
# Inner folders first: a folder goes only once it is empty.
list(REMOVE_DUPLICATES dslg_folders)
list(SORT dslg_folders ORDER DESCENDING)
foreach(folder ${dslg_folders})
  string(REPLACE "/" "\\" windows_folder ${folder})
  string(APPEND DSLG_NSIS_REMOVE_FILES "  RMDir \"$INSTDIR\\${windows_folder}\"\n")
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/kvdslg.nsi.in
               ${CMAKE_BINARY_DIR}/packaging/windows/kvdslg.nsi @ONLY)

find_program(DSLG_MAKENSIS makensis)
if(DSLG_MAKENSIS)
  add_custom_target(windows_installer
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${DSLG_WINDOWS_STAGE}
    COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR} --prefix ${DSLG_WINDOWS_STAGE}
    COMMAND ${DSLG_MAKENSIS} -V2 ${CMAKE_BINARY_DIR}/packaging/windows/kvdslg.nsi
    COMMENT "Making ${DSLG_WINDOWS_PACKAGE}-setup.exe"
    VERBATIM)
  foreach(program DSLG GLMSXLAT)
    if(TARGET ${program})
      add_dependencies(windows_installer ${program})
    endif()
  endforeach()
else()
  message(STATUS "makensis not found (nsis): the target windows_installer is not made")
endif()
