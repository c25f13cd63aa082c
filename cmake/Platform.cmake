# The platform the program is built for, chosen here for the desktop and the web builds alike:
# the one file of src/platform/ that does for the program what the toolkit's portable calls
# cannot (the title in the window system's encodings, full screen by what the window is, the way
# back to where the window opened). `generic` suits any other GLUT, macOS's among them.
set(ILUMINACAO_PLATFORMS x11 win32 web generic)
if(EMSCRIPTEN)
  set(iluminacao_default_platform web)
elseif(WIN32)
  set(iluminacao_default_platform win32)
elseif(UNIX AND NOT APPLE)
  set(iluminacao_default_platform x11)
else()
  set(iluminacao_default_platform generic)
endif()
set(ILUMINACAO_PLATFORM ${iluminacao_default_platform} CACHE STRING
    "The platform's file in src/platform/: one of ${ILUMINACAO_PLATFORMS}")
set_property(CACHE ILUMINACAO_PLATFORM PROPERTY STRINGS ${ILUMINACAO_PLATFORMS})
if(NOT ILUMINACAO_PLATFORM IN_LIST ILUMINACAO_PLATFORMS)
  message(FATAL_ERROR "ILUMINACAO_PLATFORM must be one of ${ILUMINACAO_PLATFORMS}, not "
                      "\"${ILUMINACAO_PLATFORM}\"")
endif()

# The platform's sources, as paths from the project's root: Up's and Down's requests, carried
# out a loop step after the key, and the platform's own file.
function(iluminacao_platform_sources platform out)
  set(${out} src/platform/requests.cpp src/platform/${platform}.cpp PARENT_SCOPE)
endfunction()
iluminacao_platform_sources(${ILUMINACAO_PLATFORM} ILUMINACAO_PLATFORM_SOURCES)
