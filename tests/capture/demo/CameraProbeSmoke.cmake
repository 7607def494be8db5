# camera-probe end to end: a synthetic camera showing the twelve lit photos
# of one person of the shared data, listed, streamed, its last frame written
# as PNG and its frames through the stream extraction with the liveness
# check. Says it skipped (which the test's skip pattern catches) when the
# shared data is not there.
set(archive "${DATA}/faces/croppedyale.tar")
if(NOT EXISTS "${archive}")
  message("shared face data not found: ${archive}: skipped")
  return()
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/root/devices/cameras")
set(members "")
foreach(light A+000E+00 A+020E+10 A-020E+10 A+010E-20 A-010E-20 A+025E+00 A-025E+00 A+000E+20
              A+015E+20 A-015E+20 A+020E-10 A-020E-10)
  list(APPEND members "croppedyale/yaleB01/yaleB01_P00${light}.png")
endforeach()
execute_process(COMMAND tar -xf "${archive}" -C "${WORK}" ${members} RESULT_VARIABLE unpacked)
if(NOT unpacked EQUAL 0)
  message(FATAL_ERROR "cannot unpack the lit faces")
endif()
file(WRITE "${WORK}/root/devices/cameras/face.camera"
     "FriendlyName = Face\nFormats = RGB24 400x320@5\n"
     "Scene = photos ${WORK}/croppedyale/yaleB01\nHold = 1\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env GLIMRA_PLATFORM_ROOT=${WORK}/root GLIMRA_CAPTURE_SOURCES=synthetic
          ${TOOL} --frames 12 --extract --threshold 30 --png ${WORK}/last.png
  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
message("${output}${errors}")
if(NOT status EQUAL 0 OR NOT output MATCHES "0: \\[0\\] Face" OR
   NOT output MATCHES "stream status 1, base frame 11, template made" OR NOT EXISTS "${WORK}/last.png")
  message(FATAL_ERROR "camera-probe did not list, stream and extract as expected")
endif()
