# The program's window opened as the program opens it (program_window.h), for the tests and the
# benchmarks: also for the Windows build of the benchmarks, where the tests are not configured.
if(TARGET program_window)
  return()
endif()
add_library(program_window STATIC ${CMAKE_CURRENT_LIST_DIR}/program_window.cpp)
target_include_directories(program_window PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
# The program's AbreAJanela is app_shell's; the platform it hands the window to, platform's.
target_link_libraries(program_window PUBLIC app_shell platform GLUT::GLUT iluminacao_options)
