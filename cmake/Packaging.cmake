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
  include(${PROJECT_SOURCE_DIR}/cmake/Translations.cmake)  # the translated manual pages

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
elseif(UNIX AND NOT APPLE)
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # iluminacao_<version>_<architecture>.deb
  set(CPACK_DEBIAN_PACKAGE_SECTION education)
  # Read here rather than named as CPACK_PACKAGE_DESCRIPTION_FILE, which CPack escapes as XML.
  file(READ data/package-description.txt CPACK_DEBIAN_PACKAGE_DESCRIPTION)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # Depends from the libraries the program links
  # CPack runs it once the files are staged: it adds the copyright and the change log that
  # every Debian package carries, and that a plain install has no use for.
  set(CPACK_ILUMINACAO_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
  set(CPACK_ILUMINACAO_RELEASE_DATE "${ILUMINACAO_RELEASE_DATE}")
  set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/DebianDocs.cmake")
endif()

include(CPack)
