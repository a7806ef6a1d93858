# The Debian package, made by `cpack -G DEB` from what `cmake --install` puts in place. Its
# dependencies are the shared libraries the program links, as dpkg-shlibdeps finds them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VENDOR Dastremoyle)
set(CPACK_PACKAGE_CONTACT "Dastremoyle <dastremoyle@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "slot machine from the days of DOS")
set(CPACK_PACKAGE_DESCRIPTION
  "Corvane is a slot machine on a 640 x 480 screen in 16 colours, played with the keyboard and
the mouse, with the tones of a PC speaker. Start with 5000 coins, bet up to 1000 of them and pull
the lever: four reels stop on hearts, diamonds, clubs and spades, and four spades pay 20 times the
bet. A purse of 200,000,000 coins wins the game.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# A cross build's libraries are not this machine's packages: scripts/build-arm64 runs
# dpkg-shlibdeps against the arm64 packages it unpacked and hands its answer in.
if(CMAKE_CROSSCOMPILING)
  set(CORVANE_DEBIAN_DEPENDS "" CACHE STRING "The package's Depends, as dpkg-shlibdeps found them")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CORVANE_DEBIAN_DEPENDS}")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
else()
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

# The package's machine-readable copyright file, its licence texts read from LICENSE and NOTICE.
# Continuation lines start with a space, and an empty line is written as " .".
function(corvane_copyright_field variable text)
  string(STRIP "${text}" text)
  string(REGEX REPLACE "\n\n" "\n.\n" text "${text}")
  string(REPLACE "\n" "\n " text "${text}")
  set(${variable} " ${text}" PARENT_SCOPE)
endfunction()
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "^.*(Permission is hereby granted)" "\\1" licence "${licence}")
corvane_copyright_field(MIT_TERMS "${licence}")
file(READ ${PROJECT_SOURCE_DIR}/NOTICE notice)
string(REGEX REPLACE "^.*(This distribution of the Hershey Fonts)" "\\1" notice "${notice}")
corvane_copyright_field(HERSHEY_TERMS "${notice}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS LICENSE NOTICE)
configure_file(data/copyright.in ${PROJECT_BINARY_DIR}/data/copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/data/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/corvane)

include(CPack)
