# The Debian package (scripts/package). Debian's own triggers refresh the MIME database, the
# icon cache and the desktop database when the files land, so there are no maintainer scripts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvex)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Quorvex developers <brannoc@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "edit XvT pilot files and list their mission scores")
set(CPACK_PACKAGE_DESCRIPTION
    "Quorvex opens the pilot files (.plt) of the space-combat game XvT.\n\
It changes a pilot's name and rating in place, leaving every other\n\
byte of the file as it was, and lists the score and best time of every\n\
mission in one of six categories, ready to be saved as text.\n\
quorvex-cli does the same from scripts, for many pilot files at once.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# "games" would ask for the programs in /usr/games; a tool for a game's files is a utility.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's designed fonts fall back to these; no library names them, so shlibdeps can't.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
# quorvex --show-backups opens the backups' folder through xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
