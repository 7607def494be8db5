# What `cmake --install` puts in a prefix for programs that use the toolkit:
#   <libdir>/lib<Library>.so.<version>, its soname link and (development) its
#                                  linker link, for each toolkit library
#   <libdir>/biotoolkit/          the platform layers the libraries run on,
#                                  private: no headers, found through RUNPATH
#   <libdir>/Cmm, ICmm, FPSmm     the device manager's module folders, which
#                                  it looks for beside its own file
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

# The imported targets of the CMake package, one call per library, gathered
# as the libraries are declared.
set(_biotoolkit_imports "")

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
endfunction()

# glimra_install_private_runtime(<targets>...)
# Shared libraries the toolkit needs at run time but nobody builds against.
function(glimra_install_private_runtime)
  set_target_properties(${ARGN} PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${ARGN}
    LIBRARY DESTINATION ${BIOTOOLKIT_PRIVATE_LIBDIR} COMPONENT Runtime NAMELINK_SKIP)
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
glimra_install_private_runtime(PlatformBase PlatformKernel PlatformGdi)

# The device manager finds its modules only in these folders beside itself,
# so they come with it even while empty; each module installs into its own.
foreach(folder Cmm ICmm FPSmm)
  install(DIRECTORY DESTINATION ${CMAKE_INSTALL_LIBDIR}/${folder} COMPONENT Runtime)
endforeach()
if(TARGET VideoCaptureModule)
  install(TARGETS VideoCaptureModule
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/Cmm COMPONENT Runtime)
endif()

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
