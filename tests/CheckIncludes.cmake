# Fails when a source includes a header of a layer it must not depend on
# (HACKING.md, "Layers"). Run as: cmake -DSOURCE_DIR=... -P CheckIncludes.cmake
#
# A header is known by its file name: every header of the tree lives in one
# folder, and "#include "X.h"" names it without a path.

cmake_policy(VERSION 3.20)

set(layers base recordfile exchange terminal toolkit roster comments statistics datamanager)

# What each folder may include besides its own headers.
set(allowed_base "")
set(allowed_recordfile base)
set(allowed_exchange base recordfile)
set(allowed_terminal base)
set(allowed_toolkit base terminal recordfile)
set(allowed_roster base terminal recordfile exchange toolkit)
set(allowed_comments base terminal recordfile exchange toolkit)
set(allowed_statistics base terminal recordfile exchange toolkit roster comments)
# The data manager works on both programs' files: it stands on their record
# descriptions, never on their screens.
set(allowed_datamanager base terminal recordfile exchange toolkit roster comments)
set(descriptions_datamanager PlayerRecord.h PlayerExchange.h RosterProgram.h
    CommentRecord.h CommentExchange.h CommentsProgram.h)

# The tests' terminal lives in terminal/ but no program code may use it.
set(test_only_headers HeadlessTerminal.h)

foreach(layer IN LISTS layers)
  file(GLOB headers RELATIVE ${SOURCE_DIR}/${layer} ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.h.in)
  foreach(header IN LISTS headers)
    string(REGEX REPLACE "\\.in$" "" header "${header}")
    set(home_${header} ${layer})
  endforeach()
endforeach()

set(violations "")
foreach(layer IN LISTS layers)
  file(GLOB sources ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
  foreach(source IN LISTS sources)
    get_filename_component(source_name ${source} NAME)
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" included "${line}")
      get_filename_component(included_name "${included}" NAME)
      if(NOT DEFINED home_${included_name})
        continue()
      endif()
      set(home ${home_${included_name}})
      if(included_name IN_LIST test_only_headers AND NOT source_name MATCHES "^HeadlessTerminal\\.")
        list(APPEND violations "${layer}/${source_name} includes ${included_name}, which only tests may use")
      elseif(NOT home STREQUAL layer AND NOT home IN_LIST allowed_${layer})
        list(APPEND violations "${layer}/${source_name} includes ${home}/${included_name}")
      elseif(DEFINED descriptions_${layer} AND home MATCHES "^(roster|comments)$"
             AND NOT included_name IN_LIST descriptions_${layer})
        list(APPEND violations "${layer}/${source_name} includes ${home}/${included_name}, a program's screen")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Includes that climb or cross a layer:\n  ${text}")
endif()
