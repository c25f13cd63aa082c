# What a user installs besides the program, and the packages that carry it all (CPack): on
# Linux the manual page, the icon and the AppStream metadata, packed as a Debian package
# (scripts/package builds and checks it); on Windows a zip with the program, the keys and the
# licence.

# The project's own details, for the packages, the manual page and the metadata. The version
# is the project's (project() in CMakeLists.txt); the date is that release's: cutting a
# release sets both (README, "Install it").
set(ILUMINACAO_RELEASE_DATE 2026-12-22)
set(ILUMINACAO_HOMEPAGE "https://c-seed-2691bcab.example/iluminacao")
set(ILUMINACAO_PICTURES "${ILUMINACAO_HOMEPAGE}/docs")  # the README's pictures, from docs/
set(ILUMINACAO_MAINTAINER
    "the Iluminação authors <maintainers@users.noreply.c-seed-2691bcab.example>")
# Reverse DNS of the project's domain, as AppStream wants ('-' is not allowed in it).
# appstreamcli notes that it does not know the top-level domain: .example, until the project
# has a public home; change the homepage, the maintainer's address and this together.
set(ILUMINACAO_APPSTREAM_ID example.c_seed_2691bcab.iluminacao)
set(ILUMINACAO_SUMMARY "Demonstration of fixed-function OpenGL lighting, one term at a time")

if(UNIX AND NOT APPLE)
  # The manual page: the version and date filled in, then compressed as Debian wants it
  # (-n: no name or time stamp inside, so the same page gives the same bytes).
  find_program(ILUMINACAO_GZIP gzip REQUIRED)
  configure_file(data/iluminacao.1.in iluminacao.1 @ONLY)
  add_custom_command(
    OUTPUT iluminacao.1.gz
    COMMAND "${ILUMINACAO_GZIP}" -9 -n -k -f iluminacao.1
    DEPENDS "${PROJECT_BINARY_DIR}/iluminacao.1"
    COMMENT "Compressing the manual page"
    VERBATIM)
  add_custom_target(manual_page ALL DEPENDS "${PROJECT_BINARY_DIR}/iluminacao.1.gz")
  install(FILES "${PROJECT_BINARY_DIR}/iluminacao.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

  # The icon, in the sizes made by `scripts/package --icon` from the program's own picture.
  foreach(size 48 64 128 256)
    install(FILES data/icons/hicolor/${size}x${size}/apps/iluminacao.png
            DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
  endforeach()

  configure_file(data/iluminacao.metainfo.xml.in ${ILUMINACAO_APPSTREAM_ID}.metainfo.xml @ONLY)
  install(FILES "${PROJECT_BINARY_DIR}/${ILUMINACAO_APPSTREAM_ID}.metainfo.xml"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
endif()

set(CPACK_PACKAGE_NAME iluminacao)
set(CPACK_PACKAGE_VENDOR "the Iluminação authors")
set(CPACK_PACKAGE_CONTACT "${ILUMINACAO_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${ILUMINACAO_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${ILUMINACAO_SUMMARY}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
# Whatever the umask of whoever packs: directories as Debian wants them.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
  # The program, the keys and the licence, in one folder (scripts/package --windows builds
  # with CMAKE_INSTALL_BINDIR=., so that the .exe is there too). Text with Windows' line ends.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "iluminacao-${PROJECT_VERSION}-windows")
  configure_file(data/README.txt README.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES "${PROJECT_BINARY_DIR}/README.txt" "${PROJECT_BINARY_DIR}/LICENSE.txt"
          DESTINATION .)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # iluminacao_<version>_<architecture>.deb
  set(CPACK_DEBIAN_PACKAGE_SECTION education)
  # Read here rather than named as CPACK_PACKAGE_DESCRIPTION_FILE, which CPack escapes as XML.
  file(READ data/package-description.txt CPACK_DEBIAN_PACKAGE_DESCRIPTION)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # Depends from the libraries the program links
  # What Debian asks of every package, in the package only (a plain install leaves it out):
  # the copyright, made from LICENSE, and the change log, in /usr/share/doc/iluminacao.
  file(READ LICENSE licence)
  string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)\n\n(.*)" licence "${licence}")
  set(ILUMINACAO_COPYRIGHT "${CMAKE_MATCH_1}")  # the year and the holder
  string(STRIP "${CMAKE_MATCH_2}" licence)      # the permission notice and the disclaimer
  # As a field of a Debian control file: each line indented, a blank line written as ".".
  string(REPLACE "\n\n" "\n.\n" licence "${licence}")
  string(REPLACE "\n" "\n " licence "${licence}")
  set(ILUMINACAO_LICENCE_TEXT " ${licence}")
  configure_file(data/debian/copyright.in debian/copyright @ONLY)

  # The change log's date is the release's, in RFC 5322 form with its day of the week.
  string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" date "${ILUMINACAO_RELEASE_DATE}")
  set(year ${CMAKE_MATCH_1})
  math(EXPR month "${CMAKE_MATCH_2} + 0")
  math(EXPR day "${CMAKE_MATCH_3} + 0")
  set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)  # Sakamoto's method; 0 is Sunday
  math(EXPR month_index "${month} - 1")
  list(GET month_offsets ${month_index} offset)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR weekday "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday)
  list(GET months ${month_index} month_name)
  set(ILUMINACAO_RELEASE_DATE_RFC5322 "${weekday}, ${day} ${month_name} ${CMAKE_MATCH_1} 12:00:00 +0000")
  configure_file(data/debian/changelog.in debian/changelog @ONLY)
  add_custom_command(
    OUTPUT debian/changelog.gz
    COMMAND "${ILUMINACAO_GZIP}" -9 -n -k -f changelog
    WORKING_DIRECTORY "${PROJECT_BINARY_DIR}/debian"
    DEPENDS "${PROJECT_BINARY_DIR}/debian/changelog"
    COMMENT "Compressing the Debian change log"
    VERBATIM)
  add_custom_target(debian_changelog ALL DEPENDS "${PROJECT_BINARY_DIR}/debian/changelog.gz")
  # CPack runs it once the files are staged: it adds these two.
  set(CPACK_ILUMINACAO_DEBIAN_DOCS
      "${PROJECT_BINARY_DIR}/debian/copyright;${PROJECT_BINARY_DIR}/debian/changelog.gz")
  set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/DebianDocs.cmake")
endif()

include(CPack)
