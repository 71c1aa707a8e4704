# GLMSXLAT itself, as shipped, in a scratch copy of the demo directory (under Wine for the
# Windows build):
# - on the demo's exports it makes exactly the demo's lookup file, byte for byte;
# - a run whose vehicle export is missing ends with status 3 and "Error opening file:",
#   and leaves the earlier lookup file as it was and no temporary beside it;
# - a run whose lookup file would replace a folder ends the same way.
# cmake -DPROGRAM=<GLMSXLAT> [-DEMULATOR=<wine-run>] -DDEMO=<data/demo> -DWORK=<scratch>
#       -P demo_lookup_file.cmake

function(run_glmsxlat expected_status)
  execute_process(COMMAND ${EMULATOR} ${PROGRAM} WORKING_DIRECTORY ${WORK}
                  INPUT_FILE ${WORK}/no-keys OUTPUT_VARIABLE out ERROR_VARIABLE err
                  RESULT_VARIABLE status)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "GLMSXLAT ended with ${status}, not ${expected_status}:\n${out}\n${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

function(expect_listing)
  file(GLOB names RELATIVE ${WORK} ${WORK}/* ${WORK}/.*)
  list(SORT names)
  set(expected ${ARGN})
  list(SORT expected)
  if(NOT names STREQUAL expected)
    message(FATAL_ERROR "The directory holds ${names}, not ${expected}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/no-keys "")
foreach(name GLMSDATA.CFG VEHICLE.TXT MODS.TXT)
  file(COPY ${DEMO}/${name} DESTINATION ${WORK})
endforeach()

run_glmsxlat(0)
if(NOT output MATCHES "Writing modification info\\.\\.\\. [^\n]*OK; [0-9]+ modifications due")
  message(FATAL_ERROR "No modification pass in:\n${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/VEH.DAT ${DEMO}/VEH.DAT
                RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "VEH.DAT differs from the demo's lookup file")
endif()

file(SHA256 ${WORK}/VEH.DAT before)
file(RENAME ${WORK}/VEHICLE.TXT ${WORK}/VEHICLE.OLD)
run_glmsxlat(3)
if(NOT output MATCHES "Error opening file: VEHICLE\\.TXT")
  message(FATAL_ERROR "No open error for the missing export in:\n${output}")
endif()
file(SHA256 ${WORK}/VEH.DAT after)
if(NOT before STREQUAL after)
  message(FATAL_ERROR "A failed run changed the earlier lookup file")
endif()
expect_listing(GLMSDATA.CFG MODS.TXT VEH.DAT VEHICLE.OLD no-keys)

file(RENAME ${WORK}/VEHICLE.OLD ${WORK}/VEHICLE.TXT)
file(REMOVE ${WORK}/VEH.DAT)
file(MAKE_DIRECTORY ${WORK}/VEH.DAT)
run_glmsxlat(3)
if(NOT output MATCHES "Error opening file: VEH\\.DAT")
  message(FATAL_ERROR "No open error for a folder in the lookup file's place in:\n${output}")
endif()
expect_listing(GLMSDATA.CFG MODS.TXT VEH.DAT VEHICLE.TXT no-keys)
file(REMOVE_RECURSE ${WORK})
