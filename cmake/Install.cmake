# The desktop install: the program in bin, its assets in share/fingerpaint/assets (where the
# program looks, relative to itself), a desktop entry, an icon and AppStream metadata; and a
# Debian package of all of it (cpack -G DEB).
include(GNUInstallDirs)

set(FP_INSTALL_ASSET_DIR ${CMAKE_INSTALL_DATADIR}/fingerpaint/assets)

if(TARGET fingerpaint)
  # Where the program finds its assets, relative to its own folder.
  file(RELATIVE_PATH fp_assets_from_bin "/${CMAKE_INSTALL_BINDIR}" "/${FP_INSTALL_ASSET_DIR}")
  target_compile_definitions(fp_game PRIVATE FP_INSTALLED_ASSET_DIR="${fp_assets_from_bin}")

  install(TARGETS fingerpaint RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${FP_INSTALL_ASSET_DIR}
          PATTERN "art" EXCLUDE PATTERN "README.md" EXCLUDE)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/${FP_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/${FP_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/ui/icon.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/512x512/apps
          RENAME ${FP_APP_ID}.png)
endif()

set(CPACK_PACKAGE_NAME fingerpaint)
set(CPACK_PACKAGE_VENDOR "Fingerpaint")
set(CPACK_PACKAGE_CONTACT "Fingerpaint maintainers <maintainers@fingerpaint.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Finger painting for children of three to five")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the SDL libraries, from the program itself
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
