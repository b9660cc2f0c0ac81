# sfrtab_add_register_file(<target>
#   OUTPUT <reg.dat>
#   [DEFINITIONS <file>...]
#   [IMPORT <header>... [DEFINES <NAME[=VALUE]>...] [INCLUDE_DIRS <dir>...]]
#   [HEADER sdcc|sfr <file>])
#
# Adds <target>, built with the default target, which makes the register
# data file OUTPUT: sfrimport turns the IMPORT headers (C headers or
# assembler include files) into one definition file, and sfrtab builds OUTPUT
# from it followed by the DEFINITIONS files.  HEADER has sfrdump write OUTPUT
# as a C header for SDCC, or in the keyword dialect (sfr), whose include guard
# is made from the header's file name.  The import names every file it read
# in a dependency file, so that a change to any of them, included ones too,
# or to a definition file makes what depends on it again.  Relative paths of
# inputs are taken from the current source folder, of outputs from the
# current build folder.
#
# INCLUDE_DIRS are given to sfrimport as -I options and DEFINES as -D,
# which has the C preprocessor read the header.

if(COMMAND sfrtab_add_register_file)
  return()
endif()

# The policies this file is written for, whatever the project's own are: the
# function keeps them when it is called.  CMP0116 has Ninja read the
# dependency file's paths as the import wrote them.
cmake_policy(PUSH)
cmake_policy(VERSION 3.20...3.28)

function(_sfrtab_absolute_paths variable base)
  set(paths)
  foreach(path IN LISTS ARGN)
    cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY "${base}" NORMALIZE)
    list(APPEND paths "${path}")
  endforeach()
  set(${variable} "${paths}" PARENT_SCOPE)
endfunction()

function(_sfrtab_check_arguments target)
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "sfrtab_add_register_file(${target}): unknown "
                        "arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_OUTPUT)
    message(FATAL_ERROR "sfrtab_add_register_file(${target}): OUTPUT is "
                        "required")
  endif()
  if((arg_DEFINES OR arg_INCLUDE_DIRS) AND NOT arg_IMPORT)
    message(FATAL_ERROR "sfrtab_add_register_file(${target}): DEFINES and "
                        "INCLUDE_DIRS belong to IMPORT")
  endif()
  if(DEFINED arg_HEADER)
    list(LENGTH arg_HEADER count)
    list(GET arg_HEADER 0 dialect)
    if(NOT count EQUAL 2 OR NOT dialect MATCHES "^(sdcc|sfr)$")
      message(FATAL_ERROR "sfrtab_add_register_file(${target}): HEADER takes "
                          "sdcc or sfr and a file name")
    endif()
  endif()
endfunction()

# The import of every IMPORT header into one definition file; its name in
# the variable definitions.
function(_sfrtab_add_import target definitions)
  set(imported "${CMAKE_CURRENT_BINARY_DIR}/${target}.import.def")
  set(depfile "${CMAKE_CURRENT_BINARY_DIR}/${target}.import.d")
  _sfrtab_absolute_paths(headers "${CMAKE_CURRENT_SOURCE_DIR}" ${arg_IMPORT})
  _sfrtab_absolute_paths(folders "${CMAKE_CURRENT_SOURCE_DIR}"
                         ${arg_INCLUDE_DIRS})
  list(TRANSFORM folders PREPEND "-I")
  set(defines ${arg_DEFINES})
  list(TRANSFORM defines PREPEND "-D")
  add_custom_command(OUTPUT "${imported}"
    COMMAND sfrtab::sfrimport -MD -MF "${depfile}" -o "${imported}"
            ${folders} ${defines} -- ${headers}
    DEPENDS ${headers} sfrtab::sfrimport
    DEPFILE "${depfile}"
    COMMENT "Importing the registers of ${arg_IMPORT}"
    VERBATIM)
  set(${definitions} "${imported}" PARENT_SCOPE)
endfunction()

function(_sfrtab_add_header header_dialect header_file output made)
  cmake_path(ABSOLUTE_PATH header_file
             BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}" NORMALIZE)
  cmake_path(GET header_file FILENAME guard)
  string(MAKE_C_IDENTIFIER "${guard}" guard)
  string(TOUPPER "${guard}" guard)
  add_custom_command(OUTPUT "${header_file}"
    COMMAND sfrtab::sfrdump "--header=${header_dialect}" --guard "${guard}"
            -o "${header_file}" "${output}"
    DEPENDS "${output}" sfrtab::sfrdump
    COMMENT "Writing the register header ${header_file}"
    VERBATIM)
  set(${made} "${header_file}" PARENT_SCOPE)
endfunction()

function(sfrtab_add_register_file target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "OUTPUT"
                        "DEFINITIONS;IMPORT;DEFINES;INCLUDE_DIRS;HEADER")
  _sfrtab_check_arguments(${target})
  set(output "${arg_OUTPUT}")
  cmake_path(ABSOLUTE_PATH output BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}"
             NORMALIZE)
  set(inputs)
  if(arg_IMPORT)
    _sfrtab_add_import(${target} inputs)
  endif()
  _sfrtab_absolute_paths(definitions "${CMAKE_CURRENT_SOURCE_DIR}"
                         ${arg_DEFINITIONS})
  list(APPEND inputs ${definitions})
  # The banner on every run would only clutter the build's log.
  add_custom_command(OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -E env COPYRIGHT=NORVALE
            $<TARGET_FILE:sfrtab::sfrtab> ${inputs} -o "${output}"
    DEPENDS ${inputs} sfrtab::sfrtab
    COMMENT "Building the register data file ${output}"
    VERBATIM)
  set(products "${output}")
  if(DEFINED arg_HEADER)
    _sfrtab_add_header(${arg_HEADER} "${output}" header)
    list(APPEND products "${header}")
  endif()
  add_custom_target(${target} ALL DEPENDS ${products})
endfunction()

cmake_policy(POP)
