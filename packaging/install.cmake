# What `cmake --install` puts in place, and the .deb that CPack builds from it.
# Only the two programs, the desktop entry and the icon: tests and benchmarks have no install rules.
include(GNUInstallDirs)

install(TARGETS quovel quovel-calc RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Both link only system libraries: no $ORIGIN run path (qt_standard_project_setup adds one).
set_target_properties(quovel quovel-calc PROPERTIES INSTALL_RPATH "")
install(FILES ${CMAKE_CURRENT_LIST_DIR}/quovel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icon_1.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps RENAME quovel.png)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quovel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quovel maintainers <maintainers@users.noreply.c-seed-b5954d83.example>"
  CACHE STRING "Maintainer named in the package")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tax on selling a residential property in Japan, four regimes side by side")
set(CPACK_PACKAGE_DESCRIPTION
  "Quovel takes five amounts in thousands of yen (total income, transfer revenue, acquisition\n"
  "cost, transfer expenses and the price of a replacement property) and computes the\n"
  "short-term, long-term, reduced-rate and replacement regimes, shown as a table and a bar\n"
  "graph. quovel-calc computes the same cases on the command line.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The Qt libraries come from dpkg-shlibdeps. The font and the platform plugins are loaded at run
# time, not linked, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-unifont, qt6-qpa-plugins")

include(CPack)
