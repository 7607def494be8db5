# Installs a build tree into a scratch prefix, as a user would, and checks
# that what was installed can run: the camera module lies in the device
# manager's Cmm folder, and every installed library, platform layer and
# module finds each library it needs (its NEEDED entries, through its
# RUNPATH) in the prefix or on the system.
#   cmake -DBUILD=<build tree> -DPREFIX=<scratch folder> -P CheckInstalledRuntime.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "cmake --install ${BUILD} failed")
endif()

file(GLOB modules "${PREFIX}/lib/Cmm/Cmm*.so")
if(NOT modules)
  message(FATAL_ERROR "no camera module in ${PREFIX}/lib/Cmm: the device manager finds no camera")
endif()

file(GLOB_RECURSE installed LIST_DIRECTORIES false "${PREFIX}/lib/*.so*")
set(problems "")
set(checked 0)
foreach(file IN LISTS installed)
  # The soname and linker links name the same files.
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  # Only the loader's own search: no folder of the build tree helps.
  file(GET_RUNTIME_DEPENDENCIES LIBRARIES "${file}"
       UNRESOLVED_DEPENDENCIES_VAR unresolved)
  foreach(library IN LISTS unresolved)
    string(APPEND problems "\n  ${file} needs ${library}, which neither the prefix nor the system has")
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "installed files that cannot be loaded:${problems}")
endif()
message(STATUS "${checked} installed libraries and modules find all they need")
# The prefix stays for a look only when something failed.
file(REMOVE_RECURSE "${PREFIX}")
