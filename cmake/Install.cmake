# Installation and the Debian package.
#
# An installed program finds what it reads relative to its own folder
# (../share/qt316/), never the source or build tree, so the whole prefix can
# move. Settings are written to the per-user folder when the program's folder
# is not writable (AppPaths).
include(GNUInstallDirs)

set(QT316_DATA_DIR ${CMAKE_INSTALL_DATADIR}/qt316)
set(QT316_PACKAGING ${PROJECT_SOURCE_DIR}/packaging)

install(TARGETS QT316 QT316_Modbus kvlc qtr316sim qt316ctl RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/kvl_help.html DESTINATION ${QT316_DATA_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${QT316_DATA_DIR}/examples PATTERN ".git*" EXCLUDE)

# Desktop menu entries, their icons and the document types they open.
foreach(app pl.qtr316.QT316 pl.qtr316.QT316_Modbus)
  install(FILES ${QT316_PACKAGING}/${app}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${QT316_PACKAGING}/${app}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${QT316_PACKAGING}/icons/${app}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size 16 32 48 64 128 256)
    install(FILES ${QT316_PACKAGING}/icons/${size}/${app}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endforeach()
install(FILES ${QT316_PACKAGING}/qt316-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME qt316.xml)

# The controller's USB device for the plugdev group. udev reads rules only
# from the system's folders, so a package installs it under /usr/lib; a build
# installed elsewhere carries it for the administrator to copy.
install(FILES ${QT316_PACKAGING}/60-qtr316.rules DESTINATION ${CMAKE_INSTALL_LIBDIR}/udev/rules.d)

# Manual pages, compressed as Debian's policy asks.
set(QT316_MAN_PAGES kvlc qtr316sim QT316 QT316_Modbus qt316ctl)
set(man_gz)
foreach(page ${QT316_MAN_PAGES})
  set(gz ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/docs/man/${page}.1 > ${gz}
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/man/${page}.1
    VERBATIM)
  list(APPEND man_gz ${gz})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_gz})
install(FILES ${man_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Debian's policy wants the copyright and a compressed changelog in the
# package's documentation folder.
set(changelog_gz ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND gzip -9n -c ${QT316_PACKAGING}/changelog > ${changelog_gz}
  DEPENDS ${QT316_PACKAGING}/changelog
  VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${changelog_gz})
install(FILES ${QT316_PACKAGING}/copyright ${changelog_gz} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/qt316)

# cpack -G DEB: dependencies are read from the built programs.
set(CPACK_PACKAGE_NAME qt316)
set(CPACK_PACKAGE_VENDOR "QTR316")
set(QT316_PACKAGE_CONTACT "QT316 developers <qt316@example.org>" CACHE STRING "Maintainer of the Debian package")
set(CPACK_PACKAGE_CONTACT "${QT316_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "studio, Modbus tester and compiler for the QTR316 motion controller")
set(CPACK_PACKAGE_DESCRIPTION "QT316 configures, programs, drives and debugs a QTR316 four-axis motion
controller over a serial port or USB. QT316_Modbus tests the controller's
Modbus RTU registers over RS-485. kvlc compiles controller programs,
qtr316sim is a virtual controller for work without hardware, qt316ctl
drives a controller from a script.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY qt316)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
