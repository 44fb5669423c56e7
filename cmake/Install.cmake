# Installing like a desktop program: the program and the bank builder in bin/, the bank made
# from content/ as the template in share/quizora-espanol/, the desktop entry, the icons, the
# metainfo, the manual pages, and the copyright and changelog in share/doc/quizora-espanol/.
# The program finds the template as ../share/quizora-espanol/ from its own folder, so these
# two folders are fixed relative to each other (GNUInstallDirs could move them apart).
if(NOT TARGET quizora)
  return()
endif()

set(QUIZORA_APP_ID org.quizora.QuizoraEspanol)
set(QUIZORA_TEMPLATE_DIR ${CMAKE_BINARY_DIR}/template)
set(QUIZORA_TEMPLATE ${QUIZORA_TEMPLATE_DIR}/st_data.mdb)

# The template is a build product, not a learner's bank: it is made afresh when content/ changes.
file(GLOB QUIZORA_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*.txt)
add_custom_command(OUTPUT ${QUIZORA_TEMPLATE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUIZORA_TEMPLATE_DIR}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${QUIZORA_TEMPLATE}
  COMMAND quizora_mkdb ${CMAKE_SOURCE_DIR}/content ${QUIZORA_TEMPLATE}
  DEPENDS quizora_mkdb ${QUIZORA_CONTENT_FILES}
  COMMENT "Making the bank template from content/"
  VERBATIM)
add_custom_target(bank_template ALL DEPENDS ${QUIZORA_TEMPLATE})

install(TARGETS quizora RUNTIME DESTINATION bin)
# The teacher's bank builder.
install(TARGETS quizora_mkdb RUNTIME DESTINATION bin)
# The program opens the template read-only whatever its mode: the usual mode suits Debian.
install(FILES ${QUIZORA_TEMPLATE} DESTINATION share/quizora-espanol)

# Manual pages and the package's changelog, compressed as Debian expects (-n: no time stamp, so
# the same sources give the same files).
set(QUIZORA_DOC_DIR ${CMAKE_BINARY_DIR}/doc)
set(QUIZORA_GZIPPED)
foreach(page quizora.1 quizora-mkdb.1)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/man/${page} ${QUIZORA_DOC_DIR}/${page} @ONLY)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/packaging/debian/changelog ${QUIZORA_DOC_DIR}/changelog COPYONLY)
foreach(file quizora.1 quizora-mkdb.1 changelog)
  add_custom_command(OUTPUT ${QUIZORA_DOC_DIR}/${file}.gz
    COMMAND sh -c "gzip -9n -c '${QUIZORA_DOC_DIR}/${file}' > '${QUIZORA_DOC_DIR}/${file}.gz'"
    DEPENDS ${QUIZORA_DOC_DIR}/${file}
    VERBATIM)
  list(APPEND QUIZORA_GZIPPED ${QUIZORA_DOC_DIR}/${file}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${QUIZORA_GZIPPED})
install(FILES ${QUIZORA_DOC_DIR}/quizora.1.gz ${QUIZORA_DOC_DIR}/quizora-mkdb.1.gz
        DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/debian/copyright ${QUIZORA_DOC_DIR}/changelog.gz
        DESTINATION share/doc/quizora-espanol)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${QUIZORA_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${QUIZORA_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/packaging/icons/hicolor DESTINATION share/icons
        FILES_MATCHING PATTERN "*.png" PATTERN "*.svg")

if(QUIZORA_TESTS)
  # Install into a temporary tree, validate, start the installed program with a fresh home.
  add_test(NAME Install.LayoutValidationAndUserBank
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/install_test.sh ${CMAKE_BINARY_DIR})
  # The Debian package, when the packaging tools are on the machine.
  add_test(NAME Install.DebianPackage
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/install/deb_test.sh ${CMAKE_BINARY_DIR})
  set_tests_properties(Install.DebianPackage PROPERTIES SKIP_RETURN_CODE 77)
  # Both install from the build tree; one at a time keeps their staging apart.
  set_tests_properties(Install.LayoutValidationAndUserBank Install.DebianPackage
                       PROPERTIES RESOURCE_LOCK quizora_install)
endif()
