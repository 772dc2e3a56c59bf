# The desktop install: the program in games (a game, as the Debian section "games" expects it),
# its assets in share/fingerpaint/assets (where the program looks, relative to itself), a desktop
# entry, an icon, AppStream metadata with screenshots the program makes of itself, a manual page,
# the changelog and the copyright file; and a Debian package of all of it (cpack -G DEB, run by
# scripts/check-deb.sh).
include(GNUInstallDirs)

# FP_APP_ID, the application id, is set once in the top CMakeLists.txt.
set(FP_INSTALL_PROGRAM_DIR games CACHE STRING "Where the program is installed, below the prefix")
set(FP_INSTALL_ASSET_DIR ${CMAKE_INSTALL_DATADIR}/fingerpaint/assets)
set(FP_SCREENSHOT_INSTALL_DIR ${CMAKE_INSTALL_DATADIR}/fingerpaint/screenshots)
set(FP_SCREENSHOT_URL "https://fingerpaint.invalid/screenshots" CACHE STRING
    "The web address where the screenshots of the AppStream data are published")
# The generated files run the program once at build time; sanitizer and fuzz builds skip them.
if(FP_SANITIZE OR FP_FUZZ)
  set(fp_package_files_default OFF)
else()
  set(fp_package_files_default ON)
endif()
option(FP_PACKAGE_FILES "Make the screenshots, manual page and changelog of the install"
       ${fp_package_files_default})
# The package is made of the program and its files alone: `make install` and cpack do not first
# build every test and benchmark (one file at a time, under cpack). Build what is installed
# first, in parallel (scripts/check-deb.sh does).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(fp_packaging ${PROJECT_SOURCE_DIR}/packaging)
set(fp_generated ${PROJECT_BINARY_DIR}/packaging)

if(TARGET fingerpaint)
  # Where the program finds its assets, relative to its own folder.
  file(RELATIVE_PATH fp_assets_from_bin "/${FP_INSTALL_PROGRAM_DIR}" "/${FP_INSTALL_ASSET_DIR}")
  target_compile_definitions(fp_game PRIVATE FP_INSTALLED_ASSET_DIR="${fp_assets_from_bin}")

  install(TARGETS fingerpaint RUNTIME DESTINATION ${FP_INSTALL_PROGRAM_DIR})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/ DESTINATION ${FP_INSTALL_ASSET_DIR}
          PATTERN "art" EXCLUDE PATTERN "README.md" EXCLUDE)
  install(FILES ${fp_packaging}/linux/${FP_APP_ID}.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  configure_file(${fp_packaging}/linux/${FP_APP_ID}.metainfo.xml.in
                 ${fp_generated}/${FP_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${fp_generated}/${FP_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/ui/icon.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/512x512/apps
          RENAME ${FP_APP_ID}.png)
  install(FILES ${fp_packaging}/debian/copyright
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/fingerpaint)

  if(FP_PACKAGE_FILES)
    # The screenshots: the program itself, headless, on the home and the painting screen.
    file(GLOB_RECURSE fp_screenshot_inputs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/scenes/*
         ${PROJECT_SOURCE_DIR}/assets/ui/*.png)
    add_custom_command(
      OUTPUT ${fp_generated}/screenshots/home.png ${fp_generated}/screenshots/painting.png
      COMMAND bash ${fp_packaging}/linux/make-screenshots.sh $<TARGET_FILE:fingerpaint>
              ${fp_generated}/screenshots
      DEPENDS fingerpaint ${fp_packaging}/linux/make-screenshots.sh ${fp_screenshot_inputs}
      COMMENT "Screenshots of the home and the painting screen, by the program itself"
      VERBATIM)
    # Debian keeps manual pages and changelogs compressed, without a time stamp.
    add_custom_command(
      OUTPUT ${fp_generated}/fingerpaint.6.gz
      COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${fp_packaging}/linux/fingerpaint.6
              ${fp_generated}/fingerpaint.6.gz
      DEPENDS ${fp_packaging}/linux/fingerpaint.6 VERBATIM)
    add_custom_command(
      OUTPUT ${fp_generated}/changelog.gz
      COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${fp_packaging}/debian/changelog
              ${fp_generated}/changelog.gz
      DEPENDS ${fp_packaging}/debian/changelog VERBATIM)
    add_custom_target(fp_package_files ALL
      DEPENDS ${fp_generated}/screenshots/home.png ${fp_generated}/screenshots/painting.png
              ${fp_generated}/fingerpaint.6.gz ${fp_generated}/changelog.gz)

    install(FILES ${fp_generated}/screenshots/home.png ${fp_generated}/screenshots/painting.png
            DESTINATION ${FP_SCREENSHOT_INSTALL_DIR})
    install(FILES ${fp_generated}/fingerpaint.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
    install(FILES ${fp_generated}/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/fingerpaint)
  endif()
endif()

set(CPACK_PACKAGE_NAME fingerpaint)
set(CPACK_PACKAGE_VENDOR "Fingerpaint")
set(CPACK_PACKAGE_CONTACT "Fingerpaint maintainers <maintainers@fingerpaint.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Finger painting for children of three to five")
# The extended description below the summary line; cpack indents it and marks the blank line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "A painting game for young children: a full-screen canvas on which one or
several fingers, or the mouse, paint with soft brushes, patterns and fills,
in a palette of bright colours and a rainbow that cycles.

Every button is a big picture that answers at once with a sound, so a child
who cannot read yet plays alone; nothing a child does by chance loses the
picture or leaves the game, and links out wait for a grown-ups' check. It
shows no adverts, collects nothing and sends nothing anywhere.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # the SDL libraries, from the program itself
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
include(CPack)
