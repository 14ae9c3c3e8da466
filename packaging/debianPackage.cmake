# `cpack -G DEB` in the build directory makes quillon_VERSION_ARCH.deb of the installed tree
# under /usr. The default book is compiled at build time from Debian's scid-data, which the
# package therefore does not need.
set(CPACK_PACKAGE_NAME quillon)
set(CPACK_PACKAGE_VERSION 5.4a)
set(CPACK_PACKAGE_VENDOR "The Quillon developers")
set(CPACK_PACKAGE_CONTACT "The Quillon developers <quillon@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "xboard chess engine in six builds, with its opening book and book compiler")
set(CPACK_PACKAGE_DESCRIPTION
  "Quillon is a chess engine for xboard and other interfaces that speak the xboard protocol. It\n\
comes in six builds, single- or multi-threaded with three evaluation styles, plays its first\n\
moves from an opening book compiled from the ECO opening lines, and brings the book compiler\n\
Bindwell to make books from PGN files.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The shared-library dependencies are read from the programs themselves (dpkg-shlibdeps, in
# dpkg-dev); without that tool they are named here.
find_program(QUILLON_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(QUILLON_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6")
  if(TARGET Leafwright)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libgtk-3-0")
  endif()
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xboard")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fairymax, phalanx, polyglot")
include(CPack)
