# Run by `cmake --install`: writes the menu entry with the program's installed path, which is
# only known now (--prefix may differ from the configured prefix), and installs it.
if(IS_ABSOLUTE "${ILUMINACAO_BINDIR}")
  set(ILUMINACAO_EXEC "${ILUMINACAO_BINDIR}/iluminacao")
else()
  set(ILUMINACAO_EXEC "${CMAKE_INSTALL_PREFIX}/${ILUMINACAO_BINDIR}/iluminacao")
endif()
if(ILUMINACAO_EXEC MATCHES " ")
  set(ILUMINACAO_EXEC "\"${ILUMINACAO_EXEC}\"")  # the entry's command line splits at spaces
endif()
if(IS_ABSOLUTE "${ILUMINACAO_DATADIR}")
  set(applications "${ILUMINACAO_DATADIR}/applications")
else()
  set(applications "${CMAKE_INSTALL_PREFIX}/${ILUMINACAO_DATADIR}/applications")
endif()
# Written in a folder of the build for this destination alone: installs of one build into
# other prefixes at the same time (the install tests run side by side) each keep their own.
string(SHA1 destination "$ENV{DESTDIR}${applications}")
set(entry "${ILUMINACAO_DESKTOP_OUT}/desktop-entries/${destination}/iluminacao.desktop")
configure_file("${ILUMINACAO_DESKTOP_IN}" "${entry}" @ONLY)
file(INSTALL "${entry}" DESTINATION "${applications}")
