# Compares the dynamic symbols a shared library defines with its list of
# exports. The entries that test builds add for tests to reach internals
# (names starting with NTest) are left out of the comparison.
#   cmake -DLIBRARY=<file> -DEXPECTED=<list> -P CheckExports.cmake
execute_process(COMMAND nm -D --defined-only "${LIBRARY}"
                OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[0-9a-f]+ [A-Za-z] [^\n]+" entries "${symbols}")
set(actual "")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^[0-9a-f]+ [A-Za-z] " "" name "${entry}")
  if(NOT name MATCHES "^NTest")
    list(APPEND actual "${name}")
  endif()
endforeach()
list(SORT actual)
file(STRINGS "${EXPECTED}" expected)
list(SORT expected)
if(NOT actual STREQUAL expected)
  set(unexpected ${actual})
  list(REMOVE_ITEM unexpected ${expected})
  set(missing ${expected})
  list(REMOVE_ITEM missing ${actual})
  message(FATAL_ERROR "Exports of ${LIBRARY} differ from ${EXPECTED}\n"
                      "  not in the list: ${unexpected}\n  missing: ${missing}")
endif()
