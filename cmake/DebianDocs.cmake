# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) once the Debian package's files are staged: adds the
# copyright and the change log that every Debian package carries in /usr/share/doc, and that
# a plain `cmake --install` has no use for.
unset(ENV{DESTDIR})  # still set by CPack's install step: the path below is the staged one
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS  # for the directories made here
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(INSTALL ${CPACK_ILUMINACAO_DEBIAN_DOCS}
     DESTINATION "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/iluminacao"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
