# Writes the page with the scene's numbers in its lesson: each @Name@ in TEMPLATE becomes the
# numbers of the constant Name in NUMBERS (src/scene/numbers.h), so that the page says what the
# program draws with; @pt.Name@ the same with decimal commas. Run with cmake -P, with -DNUMBERS=, -DTEMPLATE= and -DOUTPUT=.
#
# numbers.h holds plain tables of floats (const GLfloat Name[] = {...}), names of other tables
# (const GLfloat *const Name = Other) and integers (const GLint Name = ...). A colour is shown
# as red, green, blue and a position as x, y, z: the fourth number (alpha, w) says nothing to a
# reader. A name that the page asks for and numbers.h lacks stops the build, rather than leave a
# gap on the page.
foreach(variable NUMBERS TEMPLATE OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "lesson.cmake: -D${variable}= is missing")
  endif()
endforeach()

# A number as a reader writes it: no f, no trailing zeros, a minus sign for a minus.
function(as_read number out)
  string(STRIP "${number}" number)
  string(REGEX REPLACE "[fF]$" "" number "${number}")
  if(number MATCHES "\\.")
    string(REGEX REPLACE "0+$" "" number "${number}")
    string(REGEX REPLACE "\\.$" "" number "${number}")
  endif()
  string(REGEX REPLACE "^-" "−" number "${number}")
  set(${out} "${number}" PARENT_SCOPE)
endfunction()

file(READ "${NUMBERS}" numbers)
# Comments could hold anything that looks like a constant.
string(REGEX REPLACE "//[^\n]*" "" numbers "${numbers}")

string(REGEX MATCHALL "const GLfloat [A-Za-z0-9_]+\\[\\] = {[^}]*}" tables "${numbers}")
foreach(table IN LISTS tables)
  string(REGEX MATCH "const GLfloat ([A-Za-z0-9_]+)\\[\\] = {([^}]*)}" table "${table}")
  set(name "${CMAKE_MATCH_1}")
  string(REPLACE "," ";" values "${CMAKE_MATCH_2}")
  list(SUBLIST values 0 3 values)
  set(shown "")
  foreach(value IN LISTS values)
    as_read("${value}" value)
    list(APPEND shown "${value}")
  endforeach()
  list(JOIN shown ", " number_${name})
endforeach()

string(REGEX MATCHALL "const GLfloat \\*const [A-Za-z0-9_]+ = [A-Za-z0-9_]+" aliases "${numbers}")
foreach(alias IN LISTS aliases)
  string(REGEX MATCH "const GLfloat \\*const ([A-Za-z0-9_]+) = ([A-Za-z0-9_]+)" alias "${alias}")
  if(NOT DEFINED number_${CMAKE_MATCH_2})
    message(FATAL_ERROR "lesson.cmake: ${NUMBERS}: ${CMAKE_MATCH_1} names ${CMAKE_MATCH_2}, which is no table of floats above it")
  endif()
  set(number_${CMAKE_MATCH_1} "${number_${CMAKE_MATCH_2}}")
endforeach()

string(REGEX MATCHALL "const GLint [A-Za-z0-9_]+ = -?[0-9]+" integers "${numbers}")
foreach(integer IN LISTS integers)
  string(REGEX MATCH "const GLint ([A-Za-z0-9_]+) = (-?[0-9]+)" integer "${integer}")
  as_read("${CMAKE_MATCH_2}" number_${CMAKE_MATCH_1})
endforeach()

file(READ "${TEMPLATE}" page)
string(REGEX MATCHALL "@(pt\\.)?[A-Za-z0-9_]+@" asked "${page}")
list(REMOVE_DUPLICATES asked)
foreach(placeholder IN LISTS asked)
  string(REGEX REPLACE "^@(pt\\.)?([A-Za-z0-9_]+)@$" "\\2" name "${placeholder}")
  if(NOT DEFINED number_${name})
    message(FATAL_ERROR "lesson.cmake: ${TEMPLATE} shows ${name}, which ${NUMBERS} does not hold")
  endif()
  set(shown "${number_${name}}")
  # @pt.Name@, in the Portuguese text: the decimal comma, as Brazil writes it.
  if(placeholder MATCHES "^@pt\\.")
    string(REPLACE "." "," shown "${shown}")
  endif()
  string(REPLACE "${placeholder}" "${shown}" page "${page}")
endforeach()
file(WRITE "${OUTPUT}.new" "${page}")
file(RENAME "${OUTPUT}.new" "${OUTPUT}")
