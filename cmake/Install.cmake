# Install rules and the Debian package. The program goes in bin/; its light
# link launcher, the tool stand-ins (in "bin" inside it, as in the build
# tree) and its resource files in a private folder that the program finds
# relative to its own folder, so that an install works under any prefix and
# from an unpacked package.
include(GNUInstallDirs)
# An install (and cpack) takes what is built and builds nothing itself:
# scripts/package.sh builds only the targets the package holds.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

set(CORVELLE_PRIVATE_INSTALL_DIR ${CMAKE_INSTALL_LIBEXECDIR}/corvelle)
file(RELATIVE_PATH CORVELLE_PRIVATE_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/corvelle)
file(RELATIVE_PATH CORVELLE_PROGRAM_FROM_PRIVATE ${CMAKE_INSTALL_FULL_LIBEXECDIR}/corvelle
     ${CMAKE_INSTALL_FULL_BINDIR}/corvelle)
# Only the two files that read them: a change of layout rebuilds nothing else.
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/platform/Paths.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS CORVELLE_PRIVATE_FROM_BIN="${CORVELLE_PRIVATE_FROM_BIN}")
set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/launcher/main.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS CORVELLE_PROGRAM_FROM_PRIVATE="${CORVELLE_PROGRAM_FROM_PRIVATE}")

install(TARGETS corvelle RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS corvelle-link corvelle-tool corvelle-tool-lean corvelle-tool-min
        RUNTIME DESTINATION ${CORVELLE_PRIVATE_INSTALL_DIR})
install(TARGETS corvelle-fetch RUNTIME DESTINATION ${CORVELLE_PRIVATE_INSTALL_DIR}/bin)
# The tools' names are links to the multi-call programs ("../corvelle-tool"),
# installed as the links they are.
foreach(tool ${CORVELLE_TOOL_NAMES} defaults iconutil xattr security codesign)
  install(FILES ${CMAKE_BINARY_DIR}/bin/${tool} DESTINATION ${CORVELLE_PRIVATE_INSTALL_DIR}/bin)
endforeach()
install(FILES ${CORVELLE_BADGES} DESTINATION ${CORVELLE_PRIVATE_INSTALL_DIR}/resources)

# The desktop entry names the installed link launcher, under the prefix the
# install is made for (known only when it runs: cpack installs under /usr),
# written straight into the install (the build tree may be read-only then).
install(CODE "
  file(READ \"${CMAKE_SOURCE_DIR}/resources/com.corvelle.app.desktop\" entry)
  string(REPLACE \"\\nExec=corvelle \" \"\\nExec=\${CMAKE_INSTALL_PREFIX}/${CORVELLE_PRIVATE_INSTALL_DIR}/corvelle-link \" entry \"\${entry}\")
  set(folder \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/applications\")
  message(STATUS \"Installing: \${folder}/com.corvelle.app.desktop\")
  file(WRITE \"\${folder}/com.corvelle.app.desktop\" \"\${entry}\")
")

configure_file(resources/package/com.corvelle.app.metainfo.xml ${CMAKE_BINARY_DIR}/install/com.corvelle.app.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/install/com.corvelle.app.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

foreach(size 16 22 24 32 48 64 128 256 512)
  install(FILES resources/icons/com.corvelle.app-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME com.corvelle.app.png)
endforeach()
install(FILES resources/icons/com.corvelle.app.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual page and the changelog, compressed as Debian wants them
# (no name or time stamp in the gzip header, so that builds are reproducible).
find_program(GZIP_PROGRAM gzip REQUIRED)
configure_file(resources/package/corvelle.1 ${CMAKE_BINARY_DIR}/install/corvelle.1 @ONLY)
configure_file(resources/package/changelog ${CMAKE_BINARY_DIR}/install/changelog @ONLY)
foreach(doc corvelle.1 changelog)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/install/${doc}.gz
    COMMAND ${GZIP_PROGRAM} -9nkf ${CMAKE_BINARY_DIR}/install/${doc}
    DEPENDS ${CMAKE_BINARY_DIR}/install/${doc})
endforeach()
add_custom_target(corvelle-docs ALL DEPENDS ${CMAKE_BINARY_DIR}/install/corvelle.1.gz ${CMAKE_BINARY_DIR}/install/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/install/corvelle.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/install/changelog.gz resources/package/copyright
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/corvelle)

# The Debian package (scripts/package.sh): its library dependencies worked out
# by dpkg-shlibdeps, plus what the program starts or loads by name.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvelle)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Corvelle developers <dev@corvelle.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "run several profiles of the same browser side by side")
set(CPACK_PACKAGE_DESCRIPTION "Corvelle lists the profiles of the browsers installed on the system and
launches each one as its own profile app, with its own name and tinted icon.
Set as the default web browser, it sends each link to the right profile.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION web)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "xdg-utils, qt6-image-formats-plugins, libssl3, procps, dbus")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-noto-color-emoji, desktop-file-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "firefox-esr | firefox, chromium")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# Installs under DESTDIR with the real prefix, so that what names the prefix names /usr.
set(CPACK_SET_DESTDIR ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
include(CPack)
