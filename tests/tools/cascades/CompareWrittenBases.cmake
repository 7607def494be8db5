# Runs TOOL into a fresh OUTPUT folder and compares every file it writes with
# the one of the same name in EXPECTED.
file(REMOVE_RECURSE "${OUTPUT}")
file(MAKE_DIRECTORY "${OUTPUT}")
execute_process(COMMAND "${TOOL}" "${OUTPUT}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TOOL} failed: ${result}")
endif()
file(GLOB written RELATIVE "${OUTPUT}" "${OUTPUT}/*")
if(NOT written)
  message(FATAL_ERROR "${TOOL} wrote nothing")
endif()
foreach(name IN LISTS written)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUTPUT}/${name}" "${EXPECTED}/${name}"
                  RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${name} differs from the committed ${EXPECTED}/${name}")
  endif()
endforeach()
