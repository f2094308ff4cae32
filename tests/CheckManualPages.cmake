# The built manual pages format without a warning: a character groff has no
# glyph for, or a line it takes for a request, is text a reader never sees.
#   cmake -DBINARY_DIR=... -P CheckManualPages.cmake
# Says so, and the test is skipped, where groff is not installed.

find_program(GROFF groff)
if(NOT GROFF)
  message("groff is not installed: the manual pages are not checked")
  return()
endif()

set(failures "")
foreach(page ClubdexM.1 ClubdexC.1 ClubdexS.1 ClubdexD.1)
  execute_process(COMMAND "${GROFF}" -man -ww -z "${BINARY_DIR}/man/${page}"
                  OUTPUT_VARIABLE output ERROR_VARIABLE warnings RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT "${output}${warnings}" STREQUAL "")
    string(APPEND failures "man/${page}:\n${output}${warnings}")
  endif()
endforeach()
if(NOT failures STREQUAL "")
  message(FATAL_ERROR "${failures}")
endif()
