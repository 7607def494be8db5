# Builds without SSE2. Kernels choose their SSE2 form where the compiler
# defines __SSE2__, which every x86-64 build does; so that the scalar twins
# still build and pass their tests where it is not defined, a suite can be
# built a second time with it defined away (-U__SSE2__), its libraries too:
# the SSE2 sources still compile (their intrinsics headers enable SSE2 for
# themselves) and the tests that hold them to the scalar twins still run.
# Only the suites of libraries that choose by __SSE2__ get a twin, in the
# check tree, as a ctest entry of their own.

# glimra_scalar_twin(<target> <twin> [REPLACING <library> <twin-library> ...])
# A copy of an object or static library or a test executable with __SSE2__ defined
# away: the same sources, include folders, definitions, options and links,
# each listed library in the links replaced by its twin. A test executable's
# twin gets a ctest entry with the original's labels.
function(glimra_scalar_twin target twin)
  cmake_parse_arguments(ARG "" "" "REPLACING" ${ARGN})
  get_target_property(type ${target} TYPE)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  set(paths)
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<")
      list(APPEND paths "${source}")
    else()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${folder} OUTPUT_VARIABLE path)
      list(APPEND paths ${path})
    endif()
  endforeach()
  if(type STREQUAL "EXECUTABLE")
    add_executable(${twin} ${paths})
  elseif(type STREQUAL "OBJECT_LIBRARY")
    add_library(${twin} OBJECT ${paths})
  elseif(type STREQUAL "STATIC_LIBRARY")
    add_library(${twin} STATIC ${paths})
  else()
    message(FATAL_ERROR "glimra_scalar_twin: ${target} is no executable, object or static library")
  endif()
  foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS LINK_LIBRARIES
                   INTERFACE_INCLUDE_DIRECTORIES INTERFACE_COMPILE_DEFINITIONS
                   INTERFACE_LINK_LIBRARIES)
    get_target_property(value ${target} ${property})
    if(NOT value)
      continue()
    endif()
    if(property MATCHES "LINK_LIBRARIES$")
      set(replacing ${ARG_REPLACING})
      while(replacing)
        list(POP_FRONT replacing library library_twin)
        list(TRANSFORM value REPLACE "^${library}$" ${library_twin})
      endwhile()
    endif()
    set_property(TARGET ${twin} PROPERTY ${property} "${value}")
  endforeach()
  target_compile_options(${twin} PRIVATE -U__SSE2__)
  if(type STREQUAL "EXECUTABLE")
    get_property(labels TEST ${target} PROPERTY LABELS)
    add_test(NAME ${twin} COMMAND ${twin} --gtest_brief=1)
    set_tests_properties(${twin} PROPERTIES LABELS "${labels}")
  endif()
endfunction()
