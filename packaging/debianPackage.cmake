# `cpack -G DEB` in the build directory makes two packages of the installed tree under /usr:
# quillon_VERSION_ARCH.deb (the engines, Bindwell, Pagewick, the tools and the book) and, where
# Leafwright was built, quillon-leafwright_VERSION_ARCH.deb (the dialog and GTK). The default
# book is compiled at build time from Debian's scid-data, which the packages therefore do not need.
set(CPACK_PACKAGE_NAME quillon)
set(CPACK_PACKAGE_VERSION 5.4a)
set(CPACK_PACKAGE_VENDOR "The Quillon developers")
set(CPACK_PACKAGE_CONTACT "The Quillon developers <quillon@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "xboard chess engine in six builds, with its opening book and book compiler")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)

set(CPACK_DEBIAN_ENGINE_PACKAGE_NAME quillon)
set(CPACK_COMPONENT_ENGINE_DESCRIPTION
  "xboard chess engine in six builds, with its opening book and book compiler\n\
Quillon is a chess engine for xboard and other interfaces that speak the xboard protocol. It\n\
comes in six builds, single- or multi-threaded with three evaluation styles, plays its first\n\
moves from an opening book compiled from the ECO opening lines, and brings the book compiler\n\
Bindwell to make books from PGN files and the book proxy Pagewick.")
set(CPACK_DEBIAN_ENGINE_PACKAGE_RECOMMENDS "xboard")
set(CPACK_DEBIAN_ENGINE_PACKAGE_SUGGESTS "fairymax, phalanx, polyglot, quillon-leafwright")

set(CPACK_DEBIAN_LEAFWRIGHT_PACKAGE_NAME quillon-leafwright)
set(CPACK_COMPONENT_LEAFWRIGHT_DESCRIPTION
  "dialog that makes Quillon opening books from PGN files\n\
Leafwright collects a PGN file, an output folder and a ply limit, and starts Quillon's book\n\
compiler Bindwell to write the opening book Quillon.dat there.")
# Leafwright starts the Bindwell of the engine package, beside it in the program directory.
set(CPACK_COMPONENT_LEAFWRIGHT_DEPENDS engine)

# The shared-library dependencies are read from the programs themselves (dpkg-shlibdeps, in
# dpkg-dev); without that tool they are named here.
find_program(QUILLON_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(QUILLON_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_ENGINE_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
  set(CPACK_DEBIAN_LEAFWRIGHT_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6, libgtk-3-0")
endif()
set(CPACK_COMPONENTS_ALL engine)
if(TARGET Leafwright)
  list(APPEND CPACK_COMPONENTS_ALL leafwright)
endif()
include(CPack)
