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
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
