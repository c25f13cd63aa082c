# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) once the Debian package's files are staged: strips the
# programs as Debian's own packages' programs are stripped (dh_strip): every symbol, and the
# sections .comment (which compiler made each object) and .note, which no one running the
# program needs. CPACK_STRIP_FILES alone keeps those sections; the build id stays, in
# .note.gnu.build-id.
foreach(program IN LISTS CPACK_ILUMINACAO_PROGRAMS)
  set(staged "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/${program}")
  if(NOT EXISTS "${staged}")
    message(FATAL_ERROR "No ${staged} to strip")
  endif()
  execute_process(COMMAND "${CPACK_ILUMINACAO_STRIP}" --remove-section=.comment
                          --remove-section=.note "${staged}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
