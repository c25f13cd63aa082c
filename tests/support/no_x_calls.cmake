# Whether programs and libraries call X themselves: the X11, GLX and XCB symbols that their own
# objects leave to the shared libraries (nm -u), not those that the libraries call in turn.
#   cmake -DNM=nm -DWITH_X="FILE;..." -DWITHOUT_X="FILE;..." -P no_x_calls.cmake
# Fails unless each file of WITH_X has such symbols (so that the check is seen to find them)
# and no file of WITHOUT_X has any.
foreach(variable NM WITH_X WITHOUT_X)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "no_x_calls.cmake: ${variable} is not set")
  endif()
endforeach()

# The file's undefined symbols of X11 (X... with a capital next, as XOpenDisplay), GLX (glX...)
# and XCB (xcb_...), one a line.
function(x_symbols file out)
  execute_process(COMMAND ${NM} --undefined-only --dynamic ${file}
                  RESULT_VARIABLE dynamic_failed OUTPUT_VARIABLE dynamic ERROR_QUIET)
  execute_process(COMMAND ${NM} --undefined-only ${file}
                  RESULT_VARIABLE failed OUTPUT_VARIABLE symbols ERROR_VARIABLE error)
  if(failed)
    message(FATAL_ERROR "${NM} could not read ${file}: ${error}")
  endif()
  string(REGEX MATCHALL "[ \t](X[A-Z][A-Za-z0-9_]*|glX[A-Za-z0-9_]+|xcb_[a-z0-9_]+)(@[^\n]*)?\n"
         found "${symbols}\n${dynamic}\n")
  list(REMOVE_DUPLICATES found)
  string(REPLACE "\n" "" found "${found}")
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

foreach(file IN LISTS WITH_X)
  x_symbols(${file} found)
  if(NOT found)
    message(FATAL_ERROR "${file} shows no X call, but it makes some: the check finds none")
  endif()
endforeach()
foreach(file IN LISTS WITHOUT_X)
  x_symbols(${file} found)
  if(found)
    string(REPLACE ";" "\n  " found "${found}")
    message(FATAL_ERROR "${file} calls X itself:\n  ${found}")
  endif()
  message(STATUS "${file}: no X call of its own")
endforeach()
