# The Debian packages, built by CPack from the install rules' components:
#   orbitalis         the terminal program, its one-shot lookups and the manual page
#   orbitalis-window  the window program, its desktop entry and icon
#   orbitalis-web     the static web page, when ORBITALIS_WEB_DIR names a built page folder
# Each package carries the machine-readable copyright file and the Debian changelog.

set(ORBITALIS_WEB_DIR "" CACHE PATH "A built web page folder to install and package (orbitalis-web)")

# Every package's own documentation folder, as Debian policy places it.
set(orbitalis_changelog_gz ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
add_custom_command(OUTPUT ${orbitalis_changelog_gz}
  COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/packaging/changelog > ${orbitalis_changelog_gz}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(orbitalis_changelog ALL DEPENDS ${orbitalis_changelog_gz})
foreach(component_package terminal:orbitalis window:orbitalis-window web:orbitalis-web)
  string(REPLACE ":" ";" pair ${component_package})
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(FILES packaging/copyright ${orbitalis_changelog_gz}
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endforeach()

if(ORBITALIS_WEB_DIR)
  install(DIRECTORY ${ORBITALIS_WEB_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/orbitalis/web COMPONENT web)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orbitalis)
set(CPACK_PACKAGE_VENDOR "ORBITALIS developers")
set(CPACK_PACKAGE_CONTACT "ORBITALIS developers <maintainers@orbitalis.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})

set(orbitalis_full_version "${PROJECT_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
set(CPACK_COMPONENTS_ALL terminal)
if(TARGET orbitalis-window)
  list(APPEND CPACK_COMPONENTS_ALL window)
endif()
if(ORBITALIS_WEB_DIR)
  list(APPEND CPACK_COMPONENTS_ALL web)
endif()

set(CPACK_DEBIAN_TERMINAL_PACKAGE_NAME orbitalis)
set(CPACK_DEBIAN_TERMINAL_DESCRIPTION
"reference for the chemical elements in an emulated PC console
ORBITALIS looks up the chemical elements hydrogen to lawrencium by name,
symbol or atomic number and shows each one's report sheet: atomic mass,
group, radius, density, melting and boiling points, heat of fusion,
oxidation states and electron configuration.
.
The program runs full-screen in the terminal, or prints report sheets
directly from the command line (orbitalis fe, orbitalis 26, --json).")

set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME orbitalis-window)
set(CPACK_DEBIAN_WINDOW_PACKAGE_DEPENDS "orbitalis (= ${orbitalis_full_version})")
set(CPACK_DEBIAN_WINDOW_DESCRIPTION
"reference for the chemical elements - window program
ORBITALIS looks up the chemical elements hydrogen to lawrencium by name,
symbol or atomic number.
.
This package shows its console pixel for pixel in a window of its own
(orbitalis --window), with a desktop entry and an icon.")

set(CPACK_DEBIAN_WEB_PACKAGE_NAME orbitalis-web)
set(CPACK_DEBIAN_WEB_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_WEB_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_WEB_DESCRIPTION
"reference for the chemical elements - static web page
ORBITALIS looks up the chemical elements hydrogen to lawrencium by name,
symbol or atomic number.
.
This package holds the program built for the browser as a folder of
static files under /usr/share/orbitalis/web, to be served by any web
server.")

include(CPack)
