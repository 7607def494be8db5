# What `cmake --install` puts in a prefix for programs that use the toolkit:
#   <libdir>/lib<Library>.so.<version>, its soname link and (development) its
#                                  linker link, for each toolkit library
#   <libdir>/biotoolkit/          the platform layers the libraries and the
#                                  camera module load, private: no headers,
#                                  found through RUNPATH
#   <libdir>/Cmm, ICmm, FPSmm     the device manager's module folders, which
#                                  it looks for beside its own file; Cmm holds
#                                  the camera module
#   <includedir>/biotoolkit/      the C API headers, nothing else
#   <libdir>/pkgconfig/<Library>.pc, <libdir>/cmake/BioToolkit/
# Everything is in one of two components, Runtime and Development, which are
# also the two Debian packages (cmake/Packaging.cmake).

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(BIOTOOLKIT_NAME biotoolkit)
# The toolkit's release, that of its newest library; the packages carry it.
set(BIOTOOLKIT_VERSION 3.1.1)
set(BIOTOOLKIT_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/${BIOTOOLKIT_NAME})
set(BIOTOOLKIT_PRIVATE_LIBDIR ${CMAKE_INSTALL_LIBDIR}/${BIOTOOLKIT_NAME})
set(BIOTOOLKIT_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/BioToolkit)

# The imported targets of the CMake package, one call per library, and the
# libraries themselves, gathered as the libraries are declared.
set(_biotoolkit_imports "")
set(BIOTOOLKIT_LIBRARIES "")

# glimra_install_toolkit_library(<target> VERSION <x.y.z> HEADERS <folder>
#                                [REQUIRES <libraries>...] DESCRIPTION <text>)
# Installs one toolkit library with the soname of the major version it
# reports, its C API headers and its pkg-config file, and declares its
# imported target. REQUIRES names the toolkit libraries it links.
function(glimra_install_toolkit_library target)
  cmake_parse_arguments(ARG "" "VERSION;HEADERS;DESCRIPTION" "REQUIRES" ${ARGN})
  string(REGEX MATCH "^[0-9]+" major "${ARG_VERSION}")
  set_target_properties(${target} PROPERTIES
    VERSION ${ARG_VERSION} SOVERSION ${major}
    # Its toolkit siblings lie beside it and the platform layers below it,
    # wherever the prefix is.
    INSTALL_RPATH "$ORIGIN:$ORIGIN/${BIOTOOLKIT_NAME}")
  install(TARGETS ${target}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
      COMPONENT Runtime NAMELINK_COMPONENT Development)
  install(DIRECTORY ${ARG_HEADERS}/ DESTINATION ${BIOTOOLKIT_INCLUDEDIR}
    COMPONENT Development FILES_MATCHING PATTERN "*.h")

  set(PC_NAME ${target})
  set(PC_DESCRIPTION "${ARG_DESCRIPTION}")
  set(PC_VERSION ${ARG_VERSION})
  list(JOIN ARG_REQUIRES " " PC_REQUIRES_PRIVATE)
  file(RELATIVE_PATH PC_TO_PREFIX "/prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/prefix")
  string(REGEX REPLACE "/$" "" PC_TO_PREFIX "${PC_TO_PREFIX}")
  configure_file(${PROJECT_SOURCE_DIR}/cmake/package/Library.pc.in
                 ${PROJECT_BINARY_DIR}/pkgconfig/${target}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${target}.pc
    DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT Development)

  string(APPEND _biotoolkit_imports
    "_biotoolkit_import(${target} lib${target}.so.${major} \"${ARG_REQUIRES}\")\n")
  set(_biotoolkit_imports "${_biotoolkit_imports}" PARENT_SCOPE)
  list(APPEND BIOTOOLKIT_LIBRARIES ${target})
  set(BIOTOOLKIT_LIBRARIES "${BIOTOOLKIT_LIBRARIES}" PARENT_SCOPE)
endfunction()

# glimra_install_private_runtime(<targets>...)
# Shared libraries the toolkit needs at run time but nobody builds against.
function(glimra_install_private_runtime)
  set_target_properties(${ARGN} PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${ARGN}
    LIBRARY DESTINATION ${BIOTOOLKIT_PRIVATE_LIBDIR} COMPONENT Runtime NAMELINK_SKIP)
endfunction()

# glimra_runtime_closure(<out-var> <targets>...)
# The project's shared libraries that the targets load at run time, read
# from the link graph: what each links, directly or through static and
# interface libraries, and then what those shared libraries link in turn.
# Imported targets are the system's and are left out.
function(glimra_runtime_closure out)
  set(pending ${ARGN})
  set(seen "")
  set(shared "")
  while(pending)
    list(POP_FRONT pending target)
    get_target_property(aliased ${target} ALIASED_TARGET)
    if(aliased)
      set(target ${aliased})
    endif()
    get_target_property(imported ${target} IMPORTED)
    if(target IN_LIST seen OR imported)
      continue()
    endif()
    list(APPEND seen ${target})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "SHARED_LIBRARY")
      list(APPEND shared ${target})
    endif()
    get_target_property(direct ${target} LINK_LIBRARIES)
    get_target_property(usage ${target} INTERFACE_LINK_LIBRARIES)
    foreach(item IN LISTS direct usage)
      # A static library passes its own links on as $<LINK_ONLY:...>.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.+)>$" "\\1" item "${item}")
      if(TARGET "${item}")
        list(APPEND pending ${item})
      elseif(item MATCHES "^\\$<")
        message(FATAL_ERROR "glimra_runtime_closure: ${target} links ${item}, which it cannot "
                            "follow; teach it the expression")
      endif()
    endforeach()
  endwhile()
  set(${out} ${shared} PARENT_SCOPE)
endfunction()

# The versions are those each library's GetInfo export reports (the examples'
# check compares them); the core runtime reports none and takes the family's.
glimra_install_toolkit_library(BioBase VERSION 3.1.0 HEADERS ${PROJECT_SOURCE_DIR}/core/include
  DESCRIPTION "Core runtime of the biometric toolkit: errors, memory, strings, objects, streams")
glimra_install_toolkit_library(RasterLib VERSION 2.6.0
  HEADERS ${PROJECT_SOURCE_DIR}/imaging/include REQUIRES BioBase
  DESCRIPTION "Images, pixel formats and image files of the biometric toolkit")
glimra_install_toolkit_library(BioRecords VERSION 3.1.0
  HEADERS ${PROJECT_SOURCE_DIR}/records/include REQUIRES BioBase
  DESCRIPTION "Finger, face and iris records and templates of the biometric toolkit")
glimra_install_toolkit_library(BioFeatures VERSION 3.1.1
  HEADERS ${PROJECT_SOURCE_DIR}/extractors/include REQUIRES BioBase RasterLib BioRecords
  DESCRIPTION "Face, fingerprint and iris feature extraction of the biometric toolkit")
glimra_install_toolkit_library(BioCompare VERSION 3.1.0
  HEADERS ${PROJECT_SOURCE_DIR}/matchers/include REQUIRES BioBase BioRecords
  DESCRIPTION "Face, fingerprint and iris matchers of the biometric toolkit")
glimra_install_toolkit_library(SensorHub VERSION 3.1.0
  HEADERS ${PROJECT_SOURCE_DIR}/devices/include REQUIRES BioBase RasterLib
  DESCRIPTION "Device manager for cameras, iris cameras and fingerprint scanners")

# The device manager finds its modules only in these folders beside itself,
# so they come with it even while empty; each module installs into its own.
foreach(folder Cmm ICmm FPSmm)
  install(DIRECTORY DESTINATION ${CMAKE_INSTALL_LIBDIR}/${folder} COMPONENT Runtime)
endforeach()
# The camera module, under the name the device manager's search matches. It
# finds the platform layers beside the folder it lies in, and the toolkit
# libraries that its link graph names one folder up: a linker that keeps
# every library it was given (the sanitizer build's) lists them as needed.
set(BIOTOOLKIT_MODULES CmmVideoCapture)
set_target_properties(CmmVideoCapture PROPERTIES
  INSTALL_RPATH "$ORIGIN/..:$ORIGIN/../${BIOTOOLKIT_NAME}")
install(TARGETS CmmVideoCapture
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/Cmm COMPONENT Runtime)

# Every shared library of the project that an installed library or module
# loads, and that is not itself a toolkit library, is a platform layer of
# the private folder.
glimra_runtime_closure(BIOTOOLKIT_PRIVATE_RUNTIME ${BIOTOOLKIT_LIBRARIES} ${BIOTOOLKIT_MODULES})
list(REMOVE_ITEM BIOTOOLKIT_PRIVATE_RUNTIME ${BIOTOOLKIT_LIBRARIES})
glimra_install_private_runtime(${BIOTOOLKIT_PRIVATE_RUNTIME})

# The CMake package: find_package(BioToolkit) gives BioToolkit::<Library>.
set(BIOTOOLKIT_IMPORTS "${_biotoolkit_imports}")
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/package/BioToolkitConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/BioToolkitConfig.cmake
  INSTALL_DESTINATION ${BIOTOOLKIT_CMAKEDIR}
  PATH_VARS CMAKE_INSTALL_LIBDIR BIOTOOLKIT_INCLUDEDIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/BioToolkitConfigVersion.cmake
  VERSION ${BIOTOOLKIT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/BioToolkitConfig.cmake
              ${PROJECT_BINARY_DIR}/package/BioToolkitConfigVersion.cmake
  DESTINATION ${BIOTOOLKIT_CMAKEDIR} COMPONENT Development)
