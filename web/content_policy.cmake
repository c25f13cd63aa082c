# Writes the site's index.html (cmake -P, from web/CMakeLists.txt): the page PAGE with the
# SHA-256 of its one <style> element's text, in base64 as a Content-Security-Policy takes it,
# written in for @STYLE_SHA256@, into OUTPUT. The policy thus allows that style and no other
# inline one, whatever the style says.
file(READ "${PAGE}" page)
string(REGEX MATCHALL "<style>" styles "${page}")
list(LENGTH styles count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "${PAGE}: ${count} <style> elements, where the policy allows one")
endif()
string(FIND "${page}" "<style>" from)
string(FIND "${page}" "</style>" to)
math(EXPR from "${from} + 7")
math(EXPR length "${to} - ${from}")
string(SUBSTRING "${page}" ${from} ${length} style)
string(SHA256 hex "${style}")

# The 32 bytes of the digest in base64: three bytes (six hex digits) to four characters, and
# the last two bytes to three and a '='.
set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
set(base64 "")
foreach(at RANGE 0 59 6)
  string(SUBSTRING "${hex}" ${at} 6 group)
  math(EXPR bits "0x${group}")
  foreach(shift 18 12 6 0)
    math(EXPR index "(${bits} >> ${shift}) & 63")
    string(SUBSTRING "${alphabet}" ${index} 1 character)
    string(APPEND base64 "${character}")
  endforeach()
endforeach()
string(SUBSTRING "${hex}" 60 4 group)
math(EXPR bits "0x${group} << 2")
foreach(shift 12 6 0)
  math(EXPR index "(${bits} >> ${shift}) & 63")
  string(SUBSTRING "${alphabet}" ${index} 1 character)
  string(APPEND base64 "${character}")
endforeach()
string(APPEND base64 "=")

string(REPLACE "@STYLE_SHA256@" "${base64}" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
