# Makes one manual page as it is installed: the data folder filled in,
# compressed.  Run with "cmake -P" when building, and included when
# installing, where the prefix may differ from the one configured.
# In: PAGE_SOURCE (the page), PAGE_DIR (where the page and its .gz go),
# PAGE_DEFS_DIR (the folder of the bundled definition files), GZIP_PROGRAM.
# The pages name the folder as @SFRTAB_DEFS_DIR@.
get_filename_component(page_name "${PAGE_SOURCE}" NAME)
# A folder is text of the page: a '-' stays a minus sign and a backslash a
# backslash, so that a path copied from the page works.
string(REPLACE "\\" "\\e" SFRTAB_DEFS_DIR "${PAGE_DEFS_DIR}")
string(REPLACE "-" "\\-" SFRTAB_DEFS_DIR "${SFRTAB_DEFS_DIR}")
configure_file("${PAGE_SOURCE}" "${PAGE_DIR}/${page_name}" @ONLY)
# -n leaves out the name and time, so that every build gives the same bytes.
execute_process(COMMAND "${GZIP_PROGRAM}" -9 -n -c "${PAGE_DIR}/${page_name}"
                OUTPUT_FILE "${PAGE_DIR}/${page_name}.gz"
                RESULT_VARIABLE gzip_status)
if(NOT gzip_status EQUAL 0)
  message(FATAL_ERROR "gzip failed on ${page_name}: ${gzip_status}")
endif()
