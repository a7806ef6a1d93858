# The Windows program and its packages (scripts/build-windows): corvane.exe, a GUI program linked
# statically (SDL2, libpng, zlib and the C++ runtime inside it), with its icon, manifest and
# version in its resources; the portable zip and the NSIS installer beside it.
set(CORVANE_WINDOWS_ICON "" CACHE FILEPATH "corvane.ico from a native build")
set(CORVANE_WINDOWS_NOTICES "" CACHE STRING "The licences of the libraries linked in")
if(NOT EXISTS "${CORVANE_WINDOWS_ICON}")
  message(FATAL_ERROR "set CORVANE_WINDOWS_ICON to a native build's tools/icons/corvane.ico")
endif()
enable_language(RC)

set(windows_data ${PROJECT_BINARY_DIR}/data)
configure_file(data/windows/corvane.rc.in ${windows_data}/corvane.rc @ONLY)
target_sources(corvane PRIVATE ${windows_data}/corvane.rc)
# In the scope of the folder that makes the program: a source's properties are its folder's.
set_source_files_properties(${windows_data}/corvane.rc TARGET_DIRECTORY corvane
  PROPERTIES OBJECT_DEPENDS "${CORVANE_WINDOWS_ICON};${PROJECT_SOURCE_DIR}/data/windows/corvane.manifest")
set_target_properties(corvane PROPERTIES WIN32_EXECUTABLE ON
  RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
target_link_options(corvane PRIVATE -static -s)

# What the zip holds, and the installer installs.
set(stage ${PROJECT_BINARY_DIR}/stage)
configure_file(data/windows/README.txt.in ${stage}/README.txt @ONLY)
configure_file(LICENSE ${stage}/LICENSE.txt COPYONLY)
set(notice_parts ${PROJECT_SOURCE_DIR}/NOTICE ${CORVANE_WINDOWS_NOTICES})
add_custom_command(OUTPUT ${stage}/NOTICE.txt
  COMMAND ${CMAKE_COMMAND} -DOUT=${stage}/NOTICE.txt "-DPARTS=${notice_parts}"
          -P ${PROJECT_SOURCE_DIR}/cmake/join_notices.cmake
  DEPENDS ${notice_parts} ${PROJECT_SOURCE_DIR}/cmake/join_notices.cmake
  COMMENT "Writing NOTICE.txt" VERBATIM)
add_custom_command(OUTPUT ${stage}/corvane.exe
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:corvane> ${stage}/corvane.exe
  DEPENDS corvane)

set(zip ${PROJECT_BINARY_DIR}/corvane-${PROJECT_VERSION}-windows-x64.zip)
set(staged ${stage}/corvane.exe ${stage}/LICENSE.txt ${stage}/NOTICE.txt ${stage}/README.txt)
add_custom_command(OUTPUT ${zip}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
  COMMAND zip -q -X -j ${zip} ${staged}
  DEPENDS ${staged}
  COMMENT "Packing ${zip}")

set(setup ${PROJECT_BINARY_DIR}/corvane-${PROJECT_VERSION}-setup.exe)
set(script ${PROJECT_SOURCE_DIR}/data/windows/corvane.nsi)
add_custom_command(OUTPUT ${setup}
  COMMAND makensis -V2 -DVERSION=${PROJECT_VERSION} -DICON=${CORVANE_WINDOWS_ICON} -DSTAGE=${stage}
          -DOUTFILE=${setup} ${script}
  DEPENDS ${staged} ${script} ${CORVANE_WINDOWS_ICON}
  COMMENT "Making the installer ${setup}")
add_custom_target(corvane_windows_packages ALL DEPENDS ${zip} ${setup})
