# The toolset installed on a Linux desktop: programs in bin/, the converter's icons in
# share/nivaro/ICONS, desktop entries, hicolor icons, and the Debian package (cpack -G DEB,
# see scripts/package).
set(NIVARO_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

foreach(program nivaro nivaro-cli nivaro-sim)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION bin)
  endif()
endforeach()

if(NIVARO_GUI)
  install(FILES ${NIVARO_PACKAGING_DIR}/nivaro.desktop ${NIVARO_PACKAGING_DIR}/vantrel.desktop
          DESTINATION share/applications)
  foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${NIVARO_PACKAGING_DIR}/icons/${size}/nivaro.png ${NIVARO_PACKAGING_DIR}/icons/${size}/vantrel.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()

# Debian wants the changelog compressed without a time stamp.
set(NIVARO_CHANGELOG_GZ ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
  OUTPUT ${NIVARO_CHANGELOG_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND gzip -9n -c ${NIVARO_PACKAGING_DIR}/changelog > ${NIVARO_CHANGELOG_GZ}
  DEPENDS ${NIVARO_PACKAGING_DIR}/changelog
  VERBATIM)
add_custom_target(nivaro_changelog ALL DEPENDS ${NIVARO_CHANGELOG_GZ})
install(FILES ${NIVARO_PACKAGING_DIR}/copyright ${NIVARO_CHANGELOG_GZ} DESTINATION share/doc/nivaro)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nivaro)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Brevant)
set(CPACK_PACKAGE_CONTACT "Nivaro project <nivaro@example.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "GNSS receiver evaluation console and log converter")
# CPack puts the summary first and indents these lines; an empty line separates paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "nivaro connects to a GNSS receiver on a serial port and shows what it
sends: raw text, decoded NMEA sentences and receiver logs, a sky plot,
carrier-to-noise bars, a position scatter plot and channel diagnostics.
It configures the receiver, records and replays logs, and measures the
time to first fix.

vantrel turns a recorded NMEA log into a KML file or KMZ archive for
Google Earth. nivaro-cli decodes logs without a display; nivaro-sim is a
simulated receiver on a pseudo-terminal.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://brevant.example.com/nivaro")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Appended to what dpkg-shlibdeps finds: Qt's own Chinese texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qttranslations5-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, xdg-utils")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
