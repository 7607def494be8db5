# The include walls, checked at configure time.
#
# A library shows other libraries only its include/ folder (its API) and,
# where they read its fields in place, its layouts/ folder. Any other folder
# of the source tree made PUBLIC or INTERFACE would let every dependant
# include the library's private headers, and nothing would stop it, so the
# configuration fails instead.
#
# Exempt are the <Library>Internal INTERFACE targets, through which tests
# and benchmarks reach a library's private root on purpose, and the support
# targets defined under tests/, bench/, tools/ and support/. Include
# directories outside the source tree or in the build tree (generated
# headers, system packages) pass.
#
# The same goes for links: a <Library>Internal target serves the tests and
# the library's own folders, so a product target that links one defined
# outside its own folder tree (neither folder holding the other) would reach
# another library's private headers, and the configuration fails too.

# Sets <out> to every build-system target defined in <dir> and below.
function(_glimra_collect_targets dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _glimra_collect_targets("${subdir}" sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# True in <out> when <path> is <root> or lies below it.
function(_glimra_path_within path root out)
  cmake_path(IS_PREFIX root "${path}" NORMALIZE inside)
  set(${out} ${inside} PARENT_SCOPE)
endfunction()

# Appends to <violations> a line for every <Library>Internal target that
# <target>, defined in <defined_in>, links (privately or to its dependants)
# from outside the Internal target's folder tree.
function(_glimra_check_internal_links target defined_in violations)
  set(found "${${violations}}")
  get_target_property(private_links ${target} LINK_LIBRARIES)
  get_target_property(interface_links ${target} INTERFACE_LINK_LIBRARIES)
  # Generator expressions ($<LINK_ONLY:X>, $<LINK_LIBRARY:feature,X>) wrap
  # the names: look for them inside. A static library's private link shows
  # in both lists.
  string(REGEX MATCHALL "[A-Za-z0-9_]+Internal" names "${private_links};${interface_links}")
  list(REMOVE_DUPLICATES names)
  foreach(name IN LISTS names)
    if(NOT TARGET ${name})
      continue()
    endif()
    get_target_property(internal_home ${name} SOURCE_DIR)
    _glimra_path_within("${defined_in}" "${internal_home}" below)
    _glimra_path_within("${internal_home}" "${defined_in}" above)
    if(below OR above)
      continue()
    endif()
    file(RELATIVE_PATH home "${PROJECT_SOURCE_DIR}" "${defined_in}")
    file(RELATIVE_PATH other "${PROJECT_SOURCE_DIR}" "${internal_home}")
    string(APPEND found
      "\n  target ${target} (defined in ${home}/) links ${name} (defined in ${other}/)")
  endforeach()
  set(${violations} "${found}" PARENT_SCOPE)
endfunction()

function(glimra_check_include_walls)
  set(source_root "${PROJECT_SOURCE_DIR}")
  set(exempt_roots
    "${PROJECT_SOURCE_DIR}/support"
    "${PROJECT_SOURCE_DIR}/tests"
    "${PROJECT_SOURCE_DIR}/bench"
    "${PROJECT_SOURCE_DIR}/tools")

  _glimra_collect_targets("${PROJECT_SOURCE_DIR}" targets)
  set(violations "")
  set(link_violations "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" AND target MATCHES "Internal$")
      continue()
    endif()
    get_target_property(defined_in ${target} SOURCE_DIR)
    set(support_target FALSE)
    foreach(root IN LISTS exempt_roots)
      _glimra_path_within("${defined_in}" "${root}" inside)
      if(inside)
        set(support_target TRUE)
      endif()
    endforeach()
    if(support_target)
      continue()
    endif()

    _glimra_check_internal_links(${target} "${defined_in}" link_violations)

    get_target_property(published ${target} INTERFACE_INCLUDE_DIRECTORIES)
    if(NOT published)
      continue()
    endif()
    foreach(dir IN LISTS published)
      # A build interface names the folder itself; any other generator
      # expression names binary or install paths and passes.
      string(REGEX REPLACE "^\\$<BUILD_INTERFACE:(.*)>$" "\\1" dir "${dir}")
      if(dir MATCHES "^\\$<")
        continue()
      endif()
      cmake_path(NORMAL_PATH dir)
      _glimra_path_within("${dir}" "${source_root}" in_source)
      _glimra_path_within("${dir}" "${PROJECT_BINARY_DIR}" generated)
      if(NOT in_source OR generated)
        continue()
      endif()
      file(RELATIVE_PATH folder "${source_root}" "${dir}")
      if(folder MATCHES "(^|/)(include|layouts)(/|$)")
        continue()
      endif()
      file(RELATIVE_PATH home "${source_root}" "${defined_in}")
      string(APPEND violations
        "\n  target ${target} (defined in ${home}/) publishes ${folder}/")
    endforeach()
  endforeach()

  if(violations)
    message(FATAL_ERROR
      "Include walls: only include/ and layouts/ folders may be PUBLIC or "
      "INTERFACE include directories; make these PRIVATE, or let tests reach "
      "them through a <Library>Internal INTERFACE target:${violations}")
  endif()
  if(link_violations)
    message(FATAL_ERROR
      "Include walls: a <Library>Internal target is for tests, benchmarks, "
      "tools and the library's own folders; a product target may not link "
      "another library's (publish what it needs under an include/ folder "
      "instead):${link_violations}")
  endif()
endfunction()

# Runs once the top-level CMakeLists.txt has been read, when every target exists.
cmake_language(DEFER CALL glimra_check_include_walls)
