# Writes the site's service worker (cmake -P, from web/CMakeLists.txt): the template TEMPLATE
# with the SHA-256 of each of FILES (names in the folder SITE, separated by commas) written in,
# and the build's version, a digest of those digests, into OUTPUT.
string(REPLACE "," ";" files "${FILES}")
set(SITE_DIGESTS "")
set(all "")
foreach(file IN LISTS files)
  file(SHA256 "${SITE}/${file}" digest)
  string(APPEND SITE_DIGESTS "  '${file}': '${digest}',\n")
  string(APPEND all "${file} ${digest}\n")
endforeach()
string(REGEX REPLACE "\n$" "" SITE_DIGESTS "${SITE_DIGESTS}")
string(SHA256 version "${all}")
string(SUBSTRING "${version}" 0 16 SITE_VERSION)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
