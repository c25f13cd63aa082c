# The manual page in each language that data/man/po4a.cfg names (pt_BR), beside the English
# one: po4a translates the English page's source with that language's PO file
# (data/man/LANG.po) when the build is configured, and the page is then filled in and
# compressed as the English one is, and installed where `man -L LANG` finds it. Included by
# cmake/Packaging.cmake.
set(manual_config "${PROJECT_SOURCE_DIR}/data/man/po4a.cfg")
file(STRINGS "${manual_config}" languages REGEX "^\\[po4a_langs\\]")
string(REGEX REPLACE "^\\[po4a_langs\\][ \t]*" "" languages "${languages}")
separate_arguments(ILUMINACAO_MANUAL_LANGUAGES UNIX_COMMAND "${languages}")

find_program(ILUMINACAO_PO4A po4a)
if(NOT ILUMINACAO_PO4A)
  message(FATAL_ERROR "po4a not found: it makes the translated manual pages from data/man/ "
                      "(Debian: apt-get install po4a; the scripts install it)")
endif()
# The translations are UTF-8; the pages, as the English one, plain ASCII with roff escapes,
# which groff reads without being told the encoding, but for the NAME section (below).
find_program(ILUMINACAO_PRECONV preconv)
if(NOT ILUMINACAO_PRECONV)
  message(FATAL_ERROR "preconv not found: it writes the translated manual pages' accented "
                      "letters as roff escapes (Debian: apt-get install groff-base)")
endif()
find_program(ILUMINACAO_GZIP gzip REQUIRED)

# Configured again when any of them changes.
set(manual_sources "${PROJECT_SOURCE_DIR}/data/iluminacao.1.in" "${manual_config}")
foreach(language IN LISTS ILUMINACAO_MANUAL_LANGUAGES)
  list(APPEND manual_sources "${PROJECT_SOURCE_DIR}/data/man/${language}.po")
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${manual_sources})

# The translated sources go to the build's man/LANG/, as the configuration names them; po4a
# leaves the PO files and their template as they are (--no-update), and writes the pages
# every time (--force: it would skip them when they look newer than the sources).
set(manual_folder "${PROJECT_BINARY_DIR}/man")
file(MAKE_DIRECTORY "${manual_folder}")
execute_process(
  COMMAND "${ILUMINACAO_PO4A}" --no-update --force --srcdir "${PROJECT_SOURCE_DIR}"
          --destdir "${PROJECT_BINARY_DIR}" "${manual_config}"
  WORKING_DIRECTORY "${manual_folder}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "po4a could not translate the manual page (status ${status}):\n${output}")
endif()

set(translated_pages)
foreach(language IN LISTS ILUMINACAO_MANUAL_LANGUAGES)
  set(folder "${manual_folder}/${language}")
  execute_process(
    COMMAND "${ILUMINACAO_PRECONV}" -r -e UTF-8 "${folder}/iluminacao.1.in"
    OUTPUT_FILE "${folder}/iluminacao.ascii.1.in"
    RESULT_VARIABLE status
    ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "preconv failed on ${folder}/iluminacao.1.in:\n${output}")
  endif()
  # But for the NAME section's text, which man-db's mandb reads for whatis and apropos without
  # groff, and so without its escapes: that stays as the translation has it, in UTF-8, which
  # man-db and groff (through man) read first for a page that has no coding line.
  file(READ "${folder}/iluminacao.1.in" utf8_page)
  file(READ "${folder}/iluminacao.ascii.1.in" ascii_page)
  set(name_section "\n\\.SH [^\n]*\n([^.\n][^\n]*\n)+")
  string(REGEX MATCH "${name_section}" utf8_name "${utf8_page}")
  string(REGEX MATCH "${name_section}" ascii_name "${ascii_page}")
  if(utf8_name STREQUAL "" OR ascii_name STREQUAL "")
    message(FATAL_ERROR "no NAME section in ${folder}/iluminacao.1.in")
  endif()
  string(REPLACE "${ascii_name}" "${utf8_name}" page "${ascii_page}")
  file(WRITE "${folder}/iluminacao.named.1.in" "${page}")
  configure_file("${folder}/iluminacao.named.1.in" "${folder}/iluminacao.1" @ONLY)
  add_custom_command(
    OUTPUT "${folder}/iluminacao.1.gz"
    COMMAND "${ILUMINACAO_GZIP}" -9 -n -k -f iluminacao.1
    DEPENDS "${folder}/iluminacao.1"
    WORKING_DIRECTORY "${folder}"
    COMMENT "Compressing the ${language} manual page"
    VERBATIM)
  list(APPEND translated_pages "${folder}/iluminacao.1.gz")
  install(FILES "${folder}/iluminacao.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/${language}/man1")
endforeach()
add_custom_target(translated_manual_pages ALL DEPENDS ${translated_pages})
