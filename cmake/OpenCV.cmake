# OpenCV, the peer that the tools, the tests and the benchmarks hold the
# toolkit's image work against (Debian's libopencv-*-dev packages; face and
# ximgproc come with libopencv-contrib-dev). No library of the toolkit links
# it. It is looked for here only: each module found becomes an imported
# target OpenCV::<module> carrying the include folder and the modules it
# stands on, and a program that needs a module is built where its target
# exists:
#
#   if(TARGET OpenCV::imgcodecs)
#     target_link_libraries(tool PRIVATE OpenCV::imgcodecs)
#   endif()
include_guard(GLOBAL)

find_path(OPENCV_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4)

# OpenCV::<module> for libopencv_<module> and its header opencv2/<module>.hpp,
# linking the module targets named after it, and the module added to
# GLIMRA_OPENCV_MODULES; none when any is missing.
function(_glimra_opencv_module module)
  string(TOUPPER "${module}" upper)
  find_library(OPENCV_${upper}_LIBRARY opencv_${module})
  if(NOT OPENCV_INCLUDE_DIR OR NOT OPENCV_${upper}_LIBRARY
     OR NOT EXISTS "${OPENCV_INCLUDE_DIR}/opencv2/${module}.hpp")
    return()
  endif()
  set(bases "")
  foreach(base IN LISTS ARGN)
    if(NOT TARGET OpenCV::${base})
      return()
    endif()
    list(APPEND bases OpenCV::${base})
  endforeach()
  add_library(OpenCV::${module} INTERFACE IMPORTED GLOBAL)
  set_property(TARGET OpenCV::${module} PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${OPENCV_INCLUDE_DIR})
  set_property(TARGET OpenCV::${module} PROPERTY INTERFACE_LINK_LIBRARIES
               ${OPENCV_${upper}_LIBRARY} ${bases})
  set(GLIMRA_OPENCV_MODULES ${GLIMRA_OPENCV_MODULES} ${module} PARENT_SCOPE)
endfunction()

set(GLIMRA_OPENCV_MODULES "")
_glimra_opencv_module(core)
_glimra_opencv_module(imgproc core)
_glimra_opencv_module(imgcodecs core)
_glimra_opencv_module(videoio core)
_glimra_opencv_module(objdetect imgproc core)
_glimra_opencv_module(face imgproc core)
_glimra_opencv_module(ximgproc imgproc core)

list(JOIN GLIMRA_OPENCV_MODULES " " _glimra_opencv_found)
message(STATUS "OpenCV modules found: ${_glimra_opencv_found}")
