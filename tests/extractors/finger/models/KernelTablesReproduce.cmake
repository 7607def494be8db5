# Runs the kernel generator into a fresh folder and compares every file it
# writes with the committed one, byte for byte.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${TOOL}" "${WORK}" RESULT_VARIABLE made OUTPUT_QUIET)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "the kernel generator failed")
endif()
foreach(name LongKernels.cpp ShortKernels.cpp OrientedKernels.manifest)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/${name}" "${TABLES}/${name}"
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "${name}: the generator no longer writes the committed bytes")
  endif()
endforeach()
