# The Debian package, made by CPack from the install rules (tools/package.sh). Its dependencies
# come from the programs' libraries through dpkg-shlibdeps; the desktop's caches (menu, file
# types, icons) are brought up to date by the triggers of the packages that own them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tundravik)
set(CPACK_PACKAGE_VENDOR Varnholt)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TUNDRAVIK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "temperature records of weather stations as charts")
set(CPACK_PACKAGE_DESCRIPTION
    "Tundravik charts the temperature records of Norwegian weather stations. It
imports the daily and monthly XML reports of the Obsidra climate-data service
into a climate observations database (a .clo file, which is an SQLite 3
database) and draws the stations you pick as time series over calendar time,
optionally as running averages over days or years. Charts and their points can
be copied to the clipboard as a picture or a table.

The package also has the command-line tools tundravik-import, which imports
many reports in one go, and tundravik-genreport, which writes a made-up report
to try the program with.")
if(TARGET tundravik-export)
    string(APPEND CPACK_PACKAGE_DESCRIPTION " With tundravik-export, scripts write charts (PNG, SVG,
PDF) and tables (CSV) of a database without a display.")
endif()
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.varnholt.example")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
