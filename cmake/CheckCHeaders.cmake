# Compiles every header of a folder on its own as strict C11: the libraries
# are C libraries, and a C program must be able to include any public header
# without a C++ compiler. Each header gets a one-line source of its own, so a
# header that leans on another one having been included first is caught too.
#   cmake -DCOMPILER=<cc> -DHEADERS=<folder> -DINCLUDES=<dir>|<dir>...
#         -DWORK=<scratch folder> -P CheckCHeaders.cmake
string(REPLACE "|" ";" include_dirs "${INCLUDES}")
set(include_flags "")
foreach(dir IN LISTS include_dirs)
  list(APPEND include_flags "-I${dir}")
endforeach()
file(GLOB headers RELATIVE "${HEADERS}" "${HEADERS}/*.h")
if(NOT headers)
  message(FATAL_ERROR "No headers in ${HEADERS}")
endif()
file(MAKE_DIRECTORY "${WORK}")
set(failed "")
foreach(header IN LISTS headers)
  string(MAKE_C_IDENTIFIER "${header}" stem)
  set(source "${WORK}/${stem}.c")
  # The typedef keeps a header of macros only from leaving an empty unit.
  file(WRITE "${source}" "#include \"${header}\"\ntypedef int n_header_included;\n")
  execute_process(COMMAND "${COMPILER}" -std=c11 -Wall -Werror -pedantic -fsyntax-only
                          -I${HEADERS} ${include_flags} "${source}"
                  RESULT_VARIABLE status ERROR_VARIABLE diagnostics)
  if(NOT status EQUAL 0)
    list(APPEND failed "${header}")
    message("${diagnostics}")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "Headers of ${HEADERS} that do not compile as C: ${failed}")
endif()
