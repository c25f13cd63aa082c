# The program's own sources, as paths from the project's root: one list for the desktop build
# and the web build (web/CMakeLists.txt), and the platform's files that go with them.
set(ILUMINACAO_SCENE_SOURCES
  src/scene/cube.cpp
  src/scene/lighting.cpp
)
set(ILUMINACAO_SHELL_SOURCES
  src/app/camera.cpp
  src/app/frame.cpp
  src/app/keyboard.cpp
  src/app/window.cpp
)
set(ILUMINACAO_MAIN_SOURCE src/app/main.cpp)
include(${CMAKE_CURRENT_LIST_DIR}/Platform.cmake)  # ILUMINACAO_PLATFORM_SOURCES
