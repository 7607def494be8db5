# Writes a few synthetic eyes, runs the iris road tool over them with
# overlays, and expects both circles in every eye from both methods' run and
# the overlay files a person would judge.
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${WRITER}" "${WORK}/eyes" RESULT_VARIABLE written)
if(NOT written EQUAL 0)
  message(FATAL_ERROR "writing the synthetic eyes failed")
endif()
execute_process(COMMAND "${TOOL}" --set "${WORK}/eyes" --segment-only --overlays "${WORK}/overlays"
                        --sample 4 --seed 1
                RESULT_VARIABLE ran OUTPUT_VARIABLE report)
message("${report}")
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "iris_road failed")
endif()
if(NOT report MATCHES "RESULT set=eyes images=4 both=1\\.0000 ")
  message(FATAL_ERROR "our search missed a circle in a synthetic eye")
endif()
foreach(written circles.tsv sheet-01.png)
  if(NOT EXISTS "${WORK}/overlays/${written}")
    message(FATAL_ERROR "no overlay file ${written}")
  endif()
endforeach()
file(GLOB overlays "${WORK}/overlays/*-S1*.png")
list(LENGTH overlays count)
if(NOT count EQUAL 4)
  message(FATAL_ERROR "${count} overlays of 4 eyes")
endif()
