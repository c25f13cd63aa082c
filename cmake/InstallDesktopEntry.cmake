# Run by `cmake --install`: writes the menu entry with the program's installed path, which is
# only known now (--prefix may differ from the configured prefix), and installs it.
# GNUInstallDirs' folders are under the install prefix unless given as absolute paths.
cmake_path(ABSOLUTE_PATH ILUMINACAO_BINDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
           OUTPUT_VARIABLE bindir)
cmake_path(ABSOLUTE_PATH ILUMINACAO_DATADIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
           OUTPUT_VARIABLE datadir)
set(ILUMINACAO_EXEC "${bindir}/iluminacao")
if(ILUMINACAO_EXEC MATCHES " ")
  set(ILUMINACAO_EXEC "\"${ILUMINACAO_EXEC}\"")  # the entry's command line splits at spaces
endif()
set(applications "${datadir}/applications")
# Written in a folder of the build for this destination alone: installs of one build into
# other prefixes at the same time (the install tests run side by side) each keep their own.
string(SHA1 destination "$ENV{DESTDIR}${applications}")
set(entry "${ILUMINACAO_DESKTOP_OUT}/desktop-entries/${destination}/iluminacao.desktop")
configure_file("${ILUMINACAO_DESKTOP_IN}" "${entry}" @ONLY)
file(INSTALL "${entry}" DESTINATION "${applications}")
