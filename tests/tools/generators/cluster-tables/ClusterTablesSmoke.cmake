# Makes cluster tables from a few faces of the shared data, once on one
# thread and once on two: both runs must write the same bytes. Says it
# skipped (which the test's skip pattern catches) when the data is not there.
set(landmarks "${DATA}/faces/mtfl/landmarks.txt")
if(NOT EXISTS "${landmarks}")
  message("shared face data not found: ${landmarks}: skipped")
  return()
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
foreach(threads 1 2)
  execute_process(COMMAND "${TOOL}" --landmarks "${landmarks}" --faces 20 --threads ${threads}
                          --source "${WORK}/tables-${threads}.cpp"
                          --manifest "${WORK}/manifest-${threads}.txt"
                  RESULT_VARIABLE made OUTPUT_QUIET)
  if(NOT made EQUAL 0)
    message(FATAL_ERROR "making the tables on ${threads} threads failed")
  endif()
endforeach()
file(READ "${WORK}/tables-1.cpp" one)
file(READ "${WORK}/tables-2.cpp" two)
if(NOT one STREQUAL two)
  message(FATAL_ERROR "the thread count changed the tables")
endif()
