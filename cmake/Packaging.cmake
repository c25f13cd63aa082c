# What a user installs besides the program, and the packages that carry it all (CPack): on
# Linux the manual page, the icon and the AppStream metadata, packed as a Debian package
# (scripts/package builds and checks it); on Windows a zip with the program, the keys and the
# licences (scripts/package --windows). The project's details come from cmake/Identity.cmake.

if(UNIX AND NOT APPLE)
  # The manual page: the details filled in, then compressed as Debian wants it (-n: no name or
  # time stamp inside, so the same page gives the same bytes). The page is plain ASCII, its
  # accented letters roff escapes: the name's too.
  set(letters ç ã á é í ó ú â ê ô õ à)
  set(escapes [,c] [~a] ['a] ['e] ['i] ['o] ['u] [^a] [^e] [^o] [~o] [`a])
  set(ILUMINACAO_NAME_ROFF "${ILUMINACAO_NAME}")
  foreach(letter escape IN ZIP_LISTS letters escapes)
    string(REPLACE "${letter}" "\\${escape}" ILUMINACAO_NAME_ROFF "${ILUMINACAO_NAME_ROFF}")
  endforeach()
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

  # The metadata, named after its component id. AppStream 1.0 (Debian 13) names the developer
  # in <developer id="..."><name>, as the template does, and deprecates <developer_name>, the
  # only form that 0.16 (Debian 12) reads; and it finds a translation for a Brazilian reader
  # under the language's BCP 47 tag, pt-BR, where 0.16 finds it only under the locale's name,
  # pt_BR, as the template has it. A Debian package is built on the release that it is for, so
  # the form follows the AppStream of the system that builds it, as its appstreamcli says;
  # without appstreamcli, 0.16's form.
  set(ILUMINACAO_APPSTREAM_VERSION "" CACHE STRING
      "The AppStream version that the metadata is written for (empty: that of appstreamcli here, or 0.16 without it)")
  set(appstream_version "${ILUMINACAO_APPSTREAM_VERSION}")
  if(appstream_version STREQUAL "")
    set(appstream_version 0.16)
    find_program(ILUMINACAO_APPSTREAMCLI appstreamcli)
    if(ILUMINACAO_APPSTREAMCLI)
      execute_process(COMMAND "${ILUMINACAO_APPSTREAMCLI}" --version OUTPUT_VARIABLE output
                      ERROR_QUIET)
      if(output MATCHES "([0-9]+\\.[0-9]+(\\.[0-9]+)?)")
        set(appstream_version "${CMAKE_MATCH_1}")
      endif()
    endif()
  endif()
  file(READ data/iluminacao.metainfo.xml.in metainfo)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS data/iluminacao.metainfo.xml.in)
  if(appstream_version VERSION_LESS 1.0)
    # Each <name> of the <developer> becomes a <developer_name>, with its language if it has one.
    string(REGEX MATCH "[ ]*<developer [^>]*>.*</developer>\n" developer "${metainfo}")
    string(REGEX MATCHALL "<name[^>]*>[^<]*</name>" names "${developer}")
    set(developer_names "")
    foreach(name IN LISTS names)
      string(REGEX REPLACE "^<name([^>]*)>([^<]*)</name>$"
                           "  <developer_name\\1>\\2</developer_name>\n" name "${name}")
      string(APPEND developer_names "${name}")
    endforeach()
    string(REPLACE "${developer}" "${developer_names}" metainfo "${metainfo}")
  else()
    string(REGEX REPLACE "xml:lang=\"([a-z]+)_([A-Z]+)\"" "xml:lang=\"\\1-\\2\""
                         metainfo "${metainfo}")
  endif()
  file(CONFIGURE OUTPUT ${ILUMINACAO_APPSTREAM_ID}.metainfo.xml CONTENT "${metainfo}" @ONLY)
  install(FILES "${PROJECT_BINARY_DIR}/${ILUMINACAO_APPSTREAM_ID}.metainfo.xml"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
endif()

set(CPACK_PACKAGE_NAME iluminacao)
set(CPACK_PACKAGE_VENDOR "${ILUMINACAO_AUTHORS}")
set(CPACK_PACKAGE_CONTACT "${ILUMINACAO_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${ILUMINACAO_HOMEPAGE}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${ILUMINACAO_SUMMARY}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
# Whatever the umask of whoever packs: directories as Debian wants them.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

if(WIN32)
  # The program, the keys and the licences, in one folder (scripts/package --windows builds
  # with CMAKE_INSTALL_BINDIR=., so that the .exe is there too): the project's licence, and
  # freeglut's, which is built into the .exe and asks for its notice in every copy.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_STRIP_FILES ON)
  set(CPACK_PACKAGE_FILE_NAME "iluminacao-${PROJECT_VERSION}-windows")
  # Text as Notepad shows it right: Windows' line ends, and a byte-order mark to say UTF-8.
  function(iluminacao_windows_text source name)  # [TEMPLATE]: fill in @VARIABLES@ first
    set(source "${PROJECT_SOURCE_DIR}/${source}")
    set(output "${PROJECT_BINARY_DIR}/windows/${name}")
    file(READ "${source}" text)
    set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                                                                   "${source}")
    if(ARGN STREQUAL "TEMPLATE")
      string(CONFIGURE "${text}" text @ONLY)
    endif()
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    string(ASCII 239 187 191 byte_order_mark)
    file(WRITE "${output}.new" "${byte_order_mark}${text}")
    configure_file("${output}.new" "${output}" COPYONLY)  # rewritten only when it changes
    install(FILES "${output}" DESTINATION .)
  endfunction()
  iluminacao_windows_text(data/README.txt README.txt TEMPLATE)
  iluminacao_windows_text(LICENSE LICENSE.txt)
  iluminacao_windows_text(data/LICENSE-freeglut.txt LICENSE-freeglut.txt)
elseif(UNIX AND NOT APPLE)
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # iluminacao_<Debian version>_<architecture>.deb
  set(CPACK_DEBIAN_PACKAGE_SECTION education)
  # Read here rather than named as CPACK_PACKAGE_DESCRIPTION_FILE, which CPack escapes as XML.
  file(READ data/package-description.txt CPACK_DEBIAN_PACKAGE_DESCRIPTION)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # Depends from the libraries the program links
  # The Debian release that the package is built for, whose AppStream its metadata's form
  # follows (above): this system's, as /etc/os-release names it, unless given. The version
  # and the file's name say it, as Debian's own builds of one version for several releases
  # do (1.0~deb12u1, 1.0~deb13u1: "~" sorts them below 1.0 itself and each release's below
  # the next one's, so that apt takes a later release's package for an upgrade), and the
  # package installs only on that release: base-files' version is the release's number, so
  # that apt refuses it elsewhere, naming base-files and the version that it needs.
  set(ILUMINACAO_DEBIAN_RELEASE "" CACHE STRING
      "The Debian release that the package is for, as a number (empty: this system's, if Debian)")
  set(ILUMINACAO_DEBIAN_CODENAME "" CACHE STRING
      "That release's code name, for the change log (empty: this system's)")
  set(debian_release "${ILUMINACAO_DEBIAN_RELEASE}")
  set(debian_codename "${ILUMINACAO_DEBIAN_CODENAME}")
  if(EXISTS /etc/os-release)
    file(STRINGS /etc/os-release os_release)
    if("ID=debian" IN_LIST os_release)
      foreach(line IN LISTS os_release)
        if(debian_release STREQUAL "" AND line MATCHES "^VERSION_ID=\"?([0-9]+)\"?$")
          set(debian_release "${CMAKE_MATCH_1}")
        elseif(debian_codename STREQUAL "" AND line MATCHES "^VERSION_CODENAME=([a-z]+)$")
          set(debian_codename "${CMAKE_MATCH_1}")
        endif()
      endforeach()
    endif()
  endif()
  set(debian_build 1)  # this version's build for that release: a second one for it alone, 2
  if(debian_release MATCHES "^[0-9]+$")
    math(EXPR next_release "${debian_release} + 1")
    set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}~deb${debian_release}u${debian_build}")
    set(CPACK_DEBIAN_PACKAGE_DEPENDS
        "base-files (>= ${debian_release}), base-files (<< ${next_release})")
    message(STATUS "The Debian package is for Debian ${debian_release}: version "
                   "${CPACK_DEBIAN_PACKAGE_VERSION}")
  else()
    # Not Debian, or a release with no number yet (testing, unstable): for no release.
    set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}")
    message(STATUS "The Debian package is for no Debian release in particular "
                   "(ILUMINACAO_DEBIAN_RELEASE names one): version ${PROJECT_VERSION}")
  endif()
  if(debian_codename STREQUAL "")
    set(debian_codename unstable)
  endif()
  set(CPACK_ILUMINACAO_DEBIAN_CODENAME "${debian_codename}")
  # CPack runs these once the files are staged: the program stripped as Debian strips its
  # packages' programs, and the copyright and the change log that every Debian package
  # carries, which a plain install has no use for.
  set(CPACK_ILUMINACAO_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
  set(CPACK_ILUMINACAO_NAME "${ILUMINACAO_NAME}")
  set(CPACK_ILUMINACAO_RELEASE_DATE "${ILUMINACAO_RELEASE_DATE}")
  set(CPACK_ILUMINACAO_STRIP "${CMAKE_STRIP}")
  set(CPACK_ILUMINACAO_PROGRAMS "${CMAKE_INSTALL_BINDIR}/iluminacao")
  set(CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/DebianStrip.cmake"
                              "${PROJECT_SOURCE_DIR}/cmake/DebianDocs.cmake")
endif()

include(CPack)
