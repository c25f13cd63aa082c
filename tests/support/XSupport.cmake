# What the tests and the benchmarks share, without GoogleTest. Processes: other programs started
# and waited for, the real program among them, native or under Wine, with the locales it is
# started in. X: private X servers, window managers and a panel, real key presses (XTEST), the
# windows' properties, places and GLX formats, and captures through X. Included by tests/ and by
# bench/, whichever comes first: the benchmarks are built without the tests too (the bench
# preset). Its folders are tests/'s in the build folder either way, where scripts/bench and the
# tests' set-up make the Wine prefix.
if(TARGET x_support)
  return()
endif()
find_package(X11 REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS GLX)
foreach(x11_library Xau Xtst XRes)
  if(NOT TARGET X11::${x11_library})
    message(FATAL_ERROR "The tests need the X11 library ${x11_library} (Debian: libxtst-dev, libxres-dev)")
  endif()
endforeach()

set(support ${CMAKE_CURRENT_LIST_DIR})
add_library(x_support STATIC
  ${support}/geometry.cpp
  ${support}/gl_format.cpp
  ${support}/image.cpp
  ${support}/keys.cpp
  ${support}/locales.cpp
  ${support}/process.cpp
  ${support}/program.cpp
  ${support}/properties.cpp
  ${support}/stand_in_window_manager.cpp
  ${support}/top_level_windows.cpp
  ${support}/watchdog.cpp
  ${support}/window_manager.cpp
  ${support}/windows_build.cpp
  ${support}/x_server.cpp
)
target_include_directories(x_support PUBLIC ${support}/..)
target_link_libraries(x_support PUBLIC iluminacao_options X11::X11 X11::Xau X11::Xtst X11::XRes)
target_link_libraries(x_support PRIVATE OpenGL::GLX)
target_compile_definitions(x_support PRIVATE ILUMINACAO_PATH="$<TARGET_FILE:iluminacao>"
                           TEST_LOCALES_DIRECTORY="${PROJECT_BINARY_DIR}/tests/locales"
                           WINE_PREFIX_DIRECTORY="${PROJECT_BINARY_DIR}/tests/wine-prefix"
                           FONT_CACHE_DIRECTORY="${PROJECT_BINARY_DIR}/tests/font-cache")
add_dependencies(x_support iluminacao)
