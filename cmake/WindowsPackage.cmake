# The Windows installer (scripts/package): CPack's NSIS generator with a template of our own
# (cmake/NSIS.template.in), for one user. The players' README and the licence, Windows' part
# with Windows' line ends, and the sample pilot, which scripts/package makes, go in beside the
# programs.
install(TARGETS quorvex quorvex-cli RUNTIME DESTINATION .)
include(${PROJECT_SOURCE_DIR}/cmake/PlayersText.cmake)
quorvex_players_text(${PROJECT_SOURCE_DIR}/data/README.player Windows ${PROJECT_BINARY_DIR}/README.txt)
# The zip's: a folder unpacked anywhere, with no installer.
quorvex_players_text(${PROJECT_SOURCE_DIR}/data/README.player WindowsZip
                     ${PROJECT_BINARY_DIR}/README-zip.txt)
quorvex_players_text(${PROJECT_SOURCE_DIR}/LICENSE Windows ${PROJECT_BINARY_DIR}/LICENSE.txt)
install(FILES ${PROJECT_BINARY_DIR}/README.txt ${PROJECT_BINARY_DIR}/LICENSE.txt DESTINATION .)

set(CPACK_GENERATOR NSIS64)
set(CPACK_PACKAGE_NAME Quorvex)
set(CPACK_PACKAGE_VENDOR "The Quorvex developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME quorvex-${PROJECT_VERSION}-windows-x64-setup)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Quorvex)
set(CPACK_STRIP_FILES ON)
# The template, and what it names beyond CPack's own variables.
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake)
set(CPACK_QUORVEX_ICON ${QUORVEX_ICONS}/quorvex.ico)
# The welcome and finish pages' picture, drawn by the build from the icon (icons/).
set(CPACK_QUORVEX_WIZARD "${QUORVEX_ICONS}/wizard.bmp")
set(CPACK_QUORVEX_WINDOWS_VERSION ${QUORVEX_WINDOWS_VERSION_TEXT})
# The template compiles itself once more, for the uninstaller, and runs that under Wine.
find_program(QUORVEX_MAKENSIS makensis)
set(CPACK_QUORVEX_MAKENSIS ${QUORVEX_MAKENSIS})
set(CPACK_QUORVEX_WINE_RUN ${PROJECT_SOURCE_DIR}/scripts/wine-run)
# The sample goes in by the template's own rules: kept where the player has one.
set(CPACK_QUORVEX_SAMPLE ${PROJECT_BINARY_DIR}/samples/kyla.plt)
include(CPack)
