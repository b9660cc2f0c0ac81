# Packaging: "cpack -G DEB" in a build directory makes a Debian package of
# what "cmake --install" installs, for the prefix /usr.
set(SFRTAB_PACKAGE_CONTACT "The sfrtab authors <sfrtab@example.org>"
    CACHE STRING "Maintainer of the packages, as \"Name <address>\"")

# Debian wants a copyright file and, for a package without a Debian
# revision, a changelog in its format, both in the package's doc directory.
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in
               ${PROJECT_BINARY_DIR}/changelog @ONLY)
find_program(GZIP_PROGRAM gzip REQUIRED)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
  COMMAND ${GZIP_PROGRAM} -9 -n -c ${PROJECT_BINARY_DIR}/changelog
          > ${PROJECT_BINARY_DIR}/changelog.gz
  DEPENDS ${PROJECT_BINARY_DIR}/changelog
  VERBATIM)
add_custom_target(package_changelog ALL
                  DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright
              ${PROJECT_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME sfrtab)
set(CPACK_PACKAGE_VENDOR "The sfrtab authors")
set(CPACK_PACKAGE_CONTACT ${SFRTAB_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "register data files for 8051 toolchains")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"sfrtab reads register definition files, text files that name the special
function registers (SFRs) and SFR bits of an 8051 derivative with their
addresses, and writes the binary register data file that the rest of an 8051
toolchain reads.  sfrdump shows what such a file holds, as a list, as the
SFR map of the processor or as a definition file again.  sfrimport writes
the registers that C headers and assembler include files declare as a
definition file.
.
Definition files for the 8051, the 8052, the AT89S52, the P89V51RD2, the
STC89C52RC and the SAB 80C515 come with the package.")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Depends is worked out from the libraries the programs link (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
