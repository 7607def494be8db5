# The toolkit's Debian packages, from the install components of
# cmake/Install.cmake: libbiotoolkit3 (Runtime: the shared libraries, the
# platform layers below them, the module folders) and libbiotoolkit-dev
# (Development: headers, linker links, pkg-config files, the CMake package).
#   cpack --config build/release/CPackConfig.cmake -B build/packages
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME biotoolkit)
set(CPACK_PACKAGE_VERSION ${BIOTOOLKIT_VERSION})
set(CPACK_PACKAGE_VENDOR Tavrel)
set(CPACK_PACKAGE_CONTACT "Glimra developers <glimra@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Biometric toolkit: images, records, face, fingerprint and iris extraction and matching")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_COMPONENTS_ALL Runtime Development)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libbiotoolkit3)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libbiotoolkit-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# The run-time package depends on the Debian libraries its files link, as
# dpkg-shlibdeps finds them; the toolkit libraries and platform layers are
# its own, which it finds in the package through their RUNPATH.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
# A shlibs file, and the trigger that runs ldconfig after install and removal.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
# The development package is the exact version of the run-time one, and
# pkg-config reads its .pc files.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "pkg-config")
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS Runtime)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

include(CPack)
