# What `cpack` makes from the installed files: on Linux the Debian package
# rallyplan_<version>_<arch>.deb, in the Windows build the zip
# rallyplan-<version>-windows-x64.zip.
set(CPACK_PACKAGE_NAME rallyplan)
set(CPACK_PACKAGE_VENDOR "Seed 43cacbdb maintainers")
set(CPACK_PACKAGE_CONTACT "Seed 43cacbdb maintainers <maintainers@users.noreply.c-seed-43cacbdb.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "route schedule planner for off-road motorcycle enduros")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "rallyplan asks the organiser of an enduro a fixed sequence of questions, with\n"
  "the stored value typed into the input line, and keeps the route schedule in\n"
  "one XML file: time checks, fuel dumps, timed tests and the checks where each\n"
  "grade finishes. It works out speeds, ride times, check opening times and\n"
  "running totals. rallyplan-sheet turns the file into a printable route sheet\n"
  "and the riders' time cards, and rallyplan-results scores the returned cards\n"
  "into the classification per grade.")
set(CPACK_STRIP_FILES ON)
# A source package of the repository, never of the build folders in it.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/\\\\.git$" "/build[^/]*/" "/__pycache__/")

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "rallyplan-${PROJECT_VERSION}-windows-x64")
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  # The libraries' packages, as dpkg-shlibdeps finds them in the binaries.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # xdg-open hands the saved document to the desktop's viewer.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xdg-utils)
endif()

include(CPack)
