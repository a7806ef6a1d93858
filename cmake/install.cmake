# What `cmake --install` puts on a desktop beside the program: its menu entry, its icons, its
# entry for software centres, its manual page and the credits of its fonts.
include(GNUInstallDirs)

# The name the desktop knows the game by: the menu entry, the software centre's entry and the
# icons are all named for it.
set(CORVANE_APP_ID org.example.dastremoyle.corvane)

set(data ${PROJECT_BINARY_DIR}/data)
configure_file(data/corvane.desktop.in ${data}/${CORVANE_APP_ID}.desktop @ONLY)
configure_file(data/corvane.metainfo.xml.in ${data}/${CORVANE_APP_ID}.metainfo.xml @ONLY)

# Manual pages are installed compressed; -n keeps the build reproducible.
set(manuals)
foreach(page corvane corvane-replay)
  configure_file(data/${page}.6.in ${data}/${page}.6 @ONLY)
  add_custom_command(OUTPUT ${data}/${page}.6.gz
    COMMAND gzip -9 -n -c ${data}/${page}.6 > ${data}/${page}.6.gz
    DEPENDS ${data}/${page}.6
    COMMENT "Compressing the manual page ${page}(6)")
  list(APPEND manuals ${data}/${page}.6.gz)
endforeach()
add_custom_target(corvane_manual ALL DEPENDS ${manuals})

install(FILES ${data}/${CORVANE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${data}/${CORVANE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${manuals} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES NOTICE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/corvane)
foreach(size IN LISTS CORVANE_ICON_SIZES)
  install(FILES ${CORVANE_ICON_DIR}/${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${CORVANE_APP_ID}.png)
endforeach()
