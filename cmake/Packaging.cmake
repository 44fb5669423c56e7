# The Debian package: `cpack -G DEB` in the build folder writes quizora-espanol_<version>_<arch>.deb.
if(NOT TARGET quizora)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quizora-espanol)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quizora Español developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "trainer for Spanish grammar with multiple-choice items")
# Lines under 80 characters, as Debian's tools show them.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Quizora Español puts Spanish sentences with a gap and four fillers to the\n"
    "learner, in practice (marked at once) or in a test (scored at the end, with a\n"
    "review of the failed items). A progress view keeps the results of every test.\n"
    "The user interface speaks English, Hungarian, Spanish and French. Each user\n"
    "keeps their own bank of items under their home folder. Teachers can change the\n"
    "items in the built-in editor and with the quizora-mkdb tool.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Quizora Español developers <maintainers@quizora.invalid>")
# Shared libraries (Qt, SQLite, the C++ runtime) come from dpkg-shlibdeps; the rest are what the
# program loads at run time: the X11 platform plugin and the fonts its layouts are measured in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
