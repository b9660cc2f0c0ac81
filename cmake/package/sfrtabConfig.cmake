# The sfrtab package: the programs as imported executables sfrtab::sfrtab,
# sfrtab::sfrimport and sfrtab::sfrdump, and sfrtab_add_register_file, which
# makes a register data file and its C header part of a build.
include("${CMAKE_CURRENT_LIST_DIR}/sfrtabTargets.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/sfrtabRegisterFile.cmake")
