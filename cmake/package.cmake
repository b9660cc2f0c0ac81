# The CMake package installed with the programs: find_package(sfrtab) in a
# project gives the imported programs and sfrtab_add_register_file.  The
# package holds programs only, no library, so it suits a project of any
# architecture, also one cross-compiled for the 8051.
set(SFRTAB_PACKAGE_DIR lib/cmake/sfrtab)
install(EXPORT sfrtabTargets NAMESPACE sfrtab::
        DESTINATION ${SFRTAB_PACKAGE_DIR})
include(CMakePackageConfigHelpers)
write_basic_package_version_file(
  ${PROJECT_BINARY_DIR}/sfrtabConfigVersion.cmake
  COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/package/sfrtabConfig.cmake
              ${CMAKE_CURRENT_LIST_DIR}/package/sfrtabRegisterFile.cmake
              ${PROJECT_BINARY_DIR}/sfrtabConfigVersion.cmake
        DESTINATION ${SFRTAB_PACKAGE_DIR})
