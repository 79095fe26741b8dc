# What the packages hold besides the programs, and the Debian packages themselves (cpack -G
# DEB), two from one build: appgen-cli (the program without windows, with no Qt) and appgen
# (the desktop program), which depends on it. Every install() names its package's component:
# cli or gui.

# Manual pages name the version of the build, appgen-cli(1) its commands from the usage table;
# they are installed compressed, as Debian wants them.
set(man_pages appgen.1 appgen-cli.1)
set(man_outputs)
configure_file(${PROJECT_SOURCE_DIR}/docs/man/appgen.1.in ${PROJECT_BINARY_DIR}/man/appgen.1
    @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/docs/man/appgen-cli.1.in
    ${PROJECT_BINARY_DIR}/man/appgen-cli.1.in @ONLY)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/man/appgen-cli.1
    COMMAND cli_man_page ${PROJECT_BINARY_DIR}/man/appgen-cli.1.in
        ${PROJECT_BINARY_DIR}/man/appgen-cli.1
    DEPENDS cli_man_page ${PROJECT_BINARY_DIR}/man/appgen-cli.1.in
    VERBATIM)
set(APPGEN_CLI_MAN_PAGE ${PROJECT_BINARY_DIR}/man/appgen-cli.1)
foreach(page IN LISTS man_pages)
    set(gz ${PROJECT_BINARY_DIR}/man/${page}.gz)
    add_custom_command(OUTPUT ${gz}
        COMMAND gzip -9nc ${PROJECT_BINARY_DIR}/man/${page} > ${gz}
        DEPENDS ${PROJECT_BINARY_DIR}/man/${page}
        VERBATIM)
    list(APPEND man_outputs ${gz})
endforeach()

configure_file(${PROJECT_SOURCE_DIR}/resources/appgen.metainfo.xml.in
    ${PROJECT_BINARY_DIR}/org.appgen.appgen.metainfo.xml @ONLY)

# The Debian changelog names this version; the changes themselves are in CHANGELOG.md.
set(APPGEN_PACKAGE_MAINTAINER "appgen developers <appgen@example.org>"
    CACHE STRING "The maintainer named by the Debian package")
execute_process(COMMAND date -u -R -d "${APPGEN_RELEASE_DATE} 12:00"
    OUTPUT_VARIABLE APPGEN_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in
    ${PROJECT_BINARY_DIR}/debian/changelog @ONLY)
set(changelog_gz ${PROJECT_BINARY_DIR}/debian/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
    COMMAND gzip -9nc ${PROJECT_BINARY_DIR}/debian/changelog > ${changelog_gz}
    DEPENDS ${PROJECT_BINARY_DIR}/debian/changelog
    VERBATIM)

add_custom_target(package_files ALL DEPENDS ${man_outputs} ${changelog_gz})

install(FILES ${PROJECT_BINARY_DIR}/man/appgen-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
    COMPONENT cli)
install(FILES ${PROJECT_BINARY_DIR}/man/appgen.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
    COMPONENT gui)
install(FILES ${PROJECT_BINARY_DIR}/org.appgen.appgen.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT gui)
# Each package has its documents folder, with the copyright and the Debian changelog.
set(APPGEN_CLI_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/appgen-cli)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${changelog_gz}
    ${PROJECT_SOURCE_DIR}/CHANGELOG.md
    DESTINATION ${APPGEN_CLI_DOCDIR} COMPONENT cli)
# appgen-cli(1) points to the guide, so the package without windows carries it too, with the
# pictures kept in docs/images (the desktop package installs the ones the build makes).
file(GLOB kept_guide_pictures ${PROJECT_SOURCE_DIR}/docs/images/*.png)
install(FILES ${PROJECT_SOURCE_DIR}/docs/guide.md DESTINATION ${APPGEN_CLI_DOCDIR} COMPONENT cli)
install(FILES ${kept_guide_pictures} DESTINATION ${APPGEN_CLI_DOCDIR}/images COMPONENT cli)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${changelog_gz}
    DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT gui)

set(CPACK_PACKAGE_NAME appgen)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the appgen developers")
set(CPACK_PACKAGE_CONTACT ${APPGEN_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL cli gui)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${APPGEN_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# appgen depends on appgen-cli of the same version.
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_COMPONENT_GUI_DEPENDS cli)

set(CPACK_DEBIAN_CLI_PACKAGE_NAME appgen-cli)
set(CPACK_COMPONENT_CLI_DESCRIPTION
    "application generator for K4xx barcode terminals, without windows
appgen-cli designs, checks and downloads data-collection applications for the
K4xx family of hand-held barcode terminals (the wireless model K451) from the
command line, for scripts and build servers: templates as JSON for version
control, key scripts on the emulated terminal, reports, downloads to several
terminals at once over serial ports, and a virtual terminal to download to.
.
It needs no graphical libraries; the desktop program is in the package appgen.")
set(CPACK_DEBIAN_GUI_PACKAGE_NAME appgen)
# Qt's own buttons and dialogs in a language pack's language.
set(CPACK_DEBIAN_GUI_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_COMPONENT_GUI_DESCRIPTION
    "application generator for K4xx barcode terminals
appgen designs data-collection applications for the K4xx family of hand-held
barcode terminals (the wireless model K451) without programming: input forms,
lookup files, a user menu, start-up options, terminal settings and the texts
of the terminal's own menus. It runs them on a terminal drawn on the screen
and downloads them to terminals over a serial port.
.
This is the desktop program; appgen-cli does the same without windows.")
include(CPack)
