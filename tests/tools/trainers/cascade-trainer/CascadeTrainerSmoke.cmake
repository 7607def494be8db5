# Trains a tiny three-stage upright cascade on a few dozen windows: a few faces
# of the shared data, a few negative photographs and non-face windows,
# unpacked into the build tree. Says it skipped (which the test's skip
# pattern catches) when the shared data is not there.
set(faces "${DATA}/faces")
if(NOT EXISTS "${faces}/mtfl/landmarks.txt" OR NOT EXISTS "${faces}/negatives.tar" OR
   NOT EXISTS "${faces}/cbcl-train.tar")
  message("shared face data not found under ${faces}: skipped")
  return()
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND tar -xf "${faces}/negatives.tar" -C "${WORK}"
                        negatives/neg-0005.jpg negatives/neg-0990.jpg negatives/neg-4523.jpg
                        negatives/neg-4856.jpg
                RESULT_VARIABLE unpacked)
execute_process(COMMAND tar -xf "${faces}/cbcl-train.tar" -C "${WORK}"
                        non-faces/B1_00001.png non-faces/B1_00002.png non-faces/B1_00003.png
                        non-faces/B1_00004.png non-faces/B1_00005.png non-faces/B1_00006.png
                RESULT_VARIABLE unpackedWindows)
if(NOT unpacked EQUAL 0 OR NOT unpackedWindows EQUAL 0)
  message(FATAL_ERROR "cannot unpack negatives")
endif()
set(arguments --base upright --landmarks "${faces}/mtfl/landmarks.txt"
    --negatives "${WORK}/negatives" --non-faces "${WORK}/non-faces"
    --stage-sizes 1,2,2 --faces 30 --variants 1
    --candidates 200 --negatives-per-stage 30 --threads 2)
# Trained twice: once in one go, once stopped after its first stage and
# resumed; both must write the same base.
foreach(run whole resumed)
  if(run STREQUAL "resumed")
    file(MAKE_DIRECTORY "${WORK}/${run}")
    file(STRINGS "${WORK}/whole/checkpoint.txt" lines)
    list(SUBLIST lines 0 3 firstStage)
    list(JOIN firstStage "\n" text)
    file(WRITE "${WORK}/${run}/checkpoint.txt" "${text}\n")
  endif()
  execute_process(COMMAND "${TRAINER}" ${arguments} --work "${WORK}/${run}" RESULT_VARIABLE trained)
  if(NOT trained EQUAL 0)
    message(FATAL_ERROR "training (${run}) failed")
  endif()
endforeach()
file(READ "${WORK}/whole/UprightCascadeBase.h" whole)
file(READ "${WORK}/resumed/UprightCascadeBase.h" resumed)
if(NOT whole STREQUAL resumed)
  message(FATAL_ERROR "a resumed run wrote another base")
endif()
string(FIND "${whole}" "CascadeArrays<3, 5>" shape)
if(shape EQUAL -1)
  message(FATAL_ERROR "the base does not have three stages of 1, 2 and 2 weak classifiers")
endif()
# The last stage, the only one not pinned, is weighed in the score.
file(READ "${WORK}/whole/UprightCascadeBase.manifest" manifest)
string(FIND "${manifest}" "stage weights: fitted from stage 2 on" weighted)
if(weighted EQUAL -1)
  message(FATAL_ERROR "the manifest does not tell how the stages were weighted")
endif()
# Five of the six windows are training files (one in ten files is held out by
# its name's hash), each taken with its mirror image.
string(FIND "${manifest}" " 10 non-face windows" windows)
if(windows EQUAL -1)
  message(FATAL_ERROR "the manifest does not count the non-face windows")
endif()
