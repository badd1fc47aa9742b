# Makes the one object file of the installed static archive: the library's
# objects and decNumber's linked together (ld -r), with every symbol made
# local except those that the shared library exports. A program or shared
# object built with the archive thus gains no symbol of ours beyond the API,
# none of decNumber's and none of the standard-library instantiations the
# library made for itself. The section groups of inline and template code
# are dissolved first: a local copy left in a group could be discarded in
# favour of the user's copy of the same group, with our references to it
# dangling.
# Usage: cmake -Dlinker=… -Dobjcopy=… -Dnm=… -Dshared=libquadratic_solver.so
#   "-Dobjects=a.o;b.o;…" -Doutput=out.o -P static_archive.cmake
foreach(tool IN ITEMS linker objcopy nm)
  if(NOT ${tool})
    message(FATAL_ERROR "static_archive.cmake: no ${tool}")
  endif()
endforeach()
execute_process(COMMAND ${linker} -r -o ${output}.whole ${objects} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${nm} -D --defined-only ${shared} OUTPUT_VARIABLE table COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+" lines "${table}")
set(api "")
foreach(line IN LISTS lines)
  # "address type name[@@version]"
  if(line MATCHES "^[0-9a-f]+ [A-Za-z] ([^@ ]+)")
    string(APPEND api "${CMAKE_MATCH_1}\n")
  endif()
endforeach()
if(api STREQUAL "")
  message(FATAL_ERROR "static_archive.cmake: ${shared} exports nothing")
endif()
file(WRITE ${output}.api "${api}")
execute_process(COMMAND ${objcopy} --remove-section=.group --keep-global-symbols=${output}.api ${output}.whole ${output}
  COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE ${output}.whole)
