# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) once the Debian package's files are staged: adds
# /usr/share/doc/iluminacao/copyright, made from LICENSE, and changelog.gz, for this version.
set(source "${CPACK_ILUMINACAO_SOURCE_DIR}")
set(work "${CPACK_TOPLEVEL_DIRECTORY}/debian-docs")
set(doc "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/iluminacao")

# The copyright: the licence as a field of a Debian control file, each line indented and a
# blank line written as ".".
file(READ "${source}/LICENSE" licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)\n\n(.*)" licence "${licence}")
set(ILUMINACAO_COPYRIGHT "${CMAKE_MATCH_1}")  # the year and the holder
string(STRIP "${CMAKE_MATCH_2}" licence)      # the permission notice and the disclaimer
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence "${licence}")
set(ILUMINACAO_LICENCE_TEXT " ${licence}")
set(ILUMINACAO_NAME "${CPACK_ILUMINACAO_NAME}")
configure_file("${source}/data/debian/copyright.in" "${work}/copyright" @ONLY)

# The change log: the release's date in RFC 5322 form, with its day of the week.
if(NOT CPACK_ILUMINACAO_RELEASE_DATE MATCHES "^([0-9]+)-([0-9]+)-([0-9]+)$")
  message(FATAL_ERROR "The release date must read YYYY-MM-DD: ${CPACK_ILUMINACAO_RELEASE_DATE}")
endif()
set(year ${CMAKE_MATCH_1})
math(EXPR month "${CMAKE_MATCH_2} + 0")
math(EXPR day "${CMAKE_MATCH_3} + 0")
math(EXPR month_index "${month} - 1")
set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)  # Sakamoto's method; 0 is Sunday
list(GET month_offsets ${month_index} offset)
set(y ${year})
if(month LESS 3)
  math(EXPR y "${y} - 1")
endif()
math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
set(weekdays Sun Mon Tue Wed Thu Fri Sat)
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET weekdays ${weekday} weekday)
list(GET months ${month_index} month)
set(ILUMINACAO_RELEASE_DATE_RFC5322 "${weekday}, ${day} ${month} ${year} 12:00:00 +0000")
configure_file("${source}/data/debian/changelog.in" "${work}/changelog" @ONLY)
# Compressed as Debian wants it; -n: no name or time stamp inside.
find_program(gzip gzip REQUIRED)
execute_process(COMMAND "${gzip}" -9 -n -f "${work}/changelog" COMMAND_ERROR_IS_FATAL ANY)

unset(ENV{DESTDIR})  # still set by CPack's install step: the path above is the staged one
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS  # for the directories made here
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(INSTALL "${work}/copyright" "${work}/changelog.gz" DESTINATION "${doc}"
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
