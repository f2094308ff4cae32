# The version is written once, in project(... VERSION); everything that shows
# it must agree: the Debian changelog (written by hand, so checked here), the
# configured manual pages, --version and the menus' credit lines in the built
# programs.
#   cmake -DVERSION=x.y.z -DSOURCE_DIR=... -DBINARY_DIR=... -P CheckVersions.cmake

string(REGEX MATCH "^[0-9]+\\.[0-9]+" shortVersion "${VERSION}")
set(failures "")

file(STRINGS "${SOURCE_DIR}/debian/changelog" changelogTop LIMIT_COUNT 1)
if(NOT changelogTop MATCHES "^clubdex \\(${VERSION}(-[^)]*)?\\) ")
  string(APPEND failures "debian/changelog starts \"${changelogTop}\", not version ${VERSION}\n")
endif()

foreach(program ClubdexM ClubdexC ClubdexS ClubdexD)
  file(STRINGS "${BINARY_DIR}/man/${program}.1" titleLine LIMIT_COUNT 1)
  if(NOT titleLine MATCHES "\"Clubdex ${VERSION}\"")
    string(APPEND failures "man/${program}.1 has \"${titleLine}\"\n")
  endif()
  execute_process(COMMAND "${BINARY_DIR}/bin/${program}" --version
                  OUTPUT_VARIABLE versionOutput RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT versionOutput STREQUAL "${program} ${VERSION}\n")
    string(APPEND failures "${program} --version gave ${status}: \"${versionOutput}\"\n")
  endif()
endforeach()

file(STRINGS "${BINARY_DIR}/bin/ClubdexM" rosterCredit REGEX "Clubdex roster version ")
if(NOT rosterCredit STREQUAL "Clubdex roster version ${shortVersion}")
  string(APPEND failures "ClubdexM's credit line is \"${rosterCredit}\"\n")
endif()
file(STRINGS "${BINARY_DIR}/bin/ClubdexC" commentsCredit REGEX "Clubdex manager's comments version ")
if(NOT commentsCredit STREQUAL "Clubdex manager's comments version ${shortVersion}")
  string(APPEND failures "ClubdexC's credit line is \"${commentsCredit}\"\n")
endif()
file(STRINGS "${BINARY_DIR}/bin/ClubdexS" statisticsCredit REGEX "Clubdex team statistics version ")
if(NOT statisticsCredit STREQUAL "Clubdex team statistics version ${shortVersion}")
  string(APPEND failures "ClubdexS's credit line is \"${statisticsCredit}\"\n")
endif()

file(STRINGS "${BINARY_DIR}/bin/ClubdexD" dataManagerCredit REGEX "Clubdex team data manager version ")
if(NOT dataManagerCredit STREQUAL "Clubdex team data manager version ${shortVersion}")
  string(APPEND failures "ClubdexD's credit line is \"${dataManagerCredit}\"\n")
endif()

if(failures)
  message(FATAL_ERROR "Version ${VERSION} from CMakeLists.txt is not shown everywhere:\n${failures}")
endif()
