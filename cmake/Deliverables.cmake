# Helpers that give every deliverable and test the same shape.

# glimra_link_private(<target> <static-libs>...)
# Links static libraries into a deliverable as a private copy: none of their
# symbols is exported from the deliverable, and the deliverable's own
# references bind to its own copy.
function(glimra_link_private target)
  target_link_libraries(${target} PRIVATE ${ARGN})
  target_link_options(${target} PRIVATE -Wl,--exclude-libs,ALL -Wl,-Bsymbolic)
endfunction()

# glimra_add_test_suite(<name> LABEL <label> SOURCES <files>... LIBS <libs>...
#                       [PARTS <part>=<gtest filter>...])
# One GoogleTest executable per test folder, registered as one CTest test.
# Test helpers are included from tests/ with their folder
# ("support/TempDirectory.h", "extractors/face/FaceTestSupport.h"); any
# suite may start a program of its own through "support/ChildProcess.h",
# over the child process of support/child-process (PipedChild).
# A long suite names PARTS instead: it is registered as one test per part,
# <name>_<part>, that runs the cases of its filter, and <name>_rest, that
# runs every case no part selects, so that ctest -j spreads it over the
# cores and each case still runs once.
function(glimra_add_test_suite name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS;PARTS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} PipedChild
                        GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  if(NOT ARG_PARTS)
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABEL}")
    return()
  endif()
  set(selected "")
  foreach(part IN LISTS ARG_PARTS)
    string(REGEX MATCH "^[^=]+" part_name "${part}")
    string(REGEX REPLACE "^[^=]+=" "" filter "${part}")
    add_test(NAME ${name}_${part_name} COMMAND ${name} --gtest_brief=1 --gtest_filter=${filter})
    set_tests_properties(${name}_${part_name} PROPERTIES LABELS "${ARG_LABEL}")
    string(APPEND selected "${filter}:")
  endforeach()
  string(REGEX REPLACE ":$" "" selected "${selected}")
  add_test(NAME ${name}_rest COMMAND ${name} --gtest_brief=1 --gtest_filter=-${selected})
  set_tests_properties(${name}_rest PROPERTIES LABELS "${ARG_LABEL}")
endfunction()

# glimra_add_exports_test(<target> <list-file> <label>)
# A test that the shared library exports exactly the names in the list.
function(glimra_add_exports_test target list label)
  add_test(NAME ${target}_exports
           COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:${target}> -DEXPECTED=${list}
                   -P ${PROJECT_SOURCE_DIR}/cmake/CheckExports.cmake)
  set_tests_properties(${target}_exports PROPERTIES LABELS "${label}")
endfunction()

# glimra_add_c_headers_test(<target> <header-folder> <label>)
# A test that every header of the folder, a public folder of the target,
# compiles on its own as strict C11 with the target's include folders and
# those of the libraries it links.
function(glimra_add_c_headers_test target folder label)
  set(includes "$<TARGET_PROPERTY:${target},INTERFACE_INCLUDE_DIRECTORIES>")
  add_test(NAME ${target}_c_headers
           COMMAND ${CMAKE_COMMAND} -DCOMPILER=${CMAKE_C_COMPILER} -DHEADERS=${folder}
                   "-DINCLUDES=$<JOIN:${includes},|>"
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/${target}_c_headers
                   -P ${PROJECT_SOURCE_DIR}/cmake/CheckCHeaders.cmake)
  set_tests_properties(${target}_c_headers PROPERTIES LABELS "${label}")
endfunction()
