# Each Windows program imports only the DLLs every Windows has: KERNEL32, ADVAPI32 (the
# event log, the file owners) and msvcrt. In particular no USER32 or GDI32, nor WINSPOOL.DRV
# (which loads them): Windows sends the log-off and shut-down events only to a console
# program without them. Nor a DLL of the compiler (libstdc++, libgcc, libwinpthread): the
# programs run with no DLL beside them.
# cmake -DOBJDUMP=<objdump> "-DPROGRAMS=<a.exe>;<b.exe>" -P windows_imports.cmake

cmake_minimum_required(VERSION 3.25)

set(allowed ADVAPI32.DLL KERNEL32.DLL MSVCRT.DLL)

foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${OBJDUMP} -p ${program} OUTPUT_VARIABLE headers
                  ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} could not read ${program}: ${err}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${headers}")
  set(imports)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^DLL Name: " "" name "${line}")
    string(STRIP "${name}" name)
    string(TOUPPER "${name}" name)
    list(APPEND imports ${name})
  endforeach()
  if(NOT "KERNEL32.DLL" IN_LIST imports)
    message(FATAL_ERROR "No import table read from ${program} (no KERNEL32.DLL):\n${headers}")
  endif()
  set(extra ${imports})
  list(REMOVE_ITEM extra ${allowed})
  if(extra)
    message(FATAL_ERROR "${program} imports ${extra}; only ${allowed} are allowed")
  endif()
  message(STATUS "${program}: ${imports}")
endforeach()
