# The project's identity, in one place: the packages' control data, copyright and change log,
# the manual page, the menu entry, the AppStream metadata and the Windows zip's README are all
# made from what is set here. Included by CMakeLists.txt before project(), which takes the
# version from it.

# The version and the date of its release: cutting a release sets both (README, "Cutting a
# release").
set(ILUMINACAO_VERSION 1.0)
set(ILUMINACAO_RELEASE_DATE 2026-12-22)
set(ILUMINACAO_NAME "Iluminação")
set(ILUMINACAO_AUTHORS "the Iluminação authors")  # the copyright holder, as in LICENSE
set(ILUMINACAO_SUMMARY "Demonstration of fixed-function OpenGL lighting, one term at a time")

# Where the project lives. Until it has a public home, these are placeholders under a domain of
# the reserved top-level domain .example, which no real address has: fine for building and
# testing, refused by a release (ILUMINACAO_RELEASE, which the release preset sets). Once the
# project has its home, set the project's own values here. A build of someone else's (a fork, a
# distribution) sets the cache variables instead, e.g. in a CMakeUserPresets.json preset that
# inherits "release"; left empty, each is the value below.
set(iluminacao_placeholder_domain iluminacao.example)
set(iluminacao_placeholder_rdns example.iluminacao)  # the same, as a reverse-DNS prefix

macro(iluminacao_identity field value description)
  set(ILUMINACAO_${field} "" CACHE STRING "${description} (empty: the one in cmake/Identity.cmake)")
  if("${ILUMINACAO_${field}}" STREQUAL "")
    set(ILUMINACAO_${field} "${value}")
  endif()
endmacro()

iluminacao_identity(HOMEPAGE "https://${iluminacao_placeholder_domain}/iluminacao"
                    "The project's home page")
iluminacao_identity(
  MAINTAINER "${ILUMINACAO_AUTHORS} <maintainers@users.noreply.${iluminacao_placeholder_domain}>"
  "Who answers for the packages, as: Name <address>")
# AppStream wants the reverse DNS of a domain that the project controls, then its name ('-' is
# not allowed in it); the developer's id is the same without the name.
iluminacao_identity(APPSTREAM_ID "${iluminacao_placeholder_rdns}.iluminacao"
                    "The AppStream component id, as: org.example.iluminacao")
iluminacao_identity(SCREENSHOTS "${ILUMINACAO_HOMEPAGE}/docs"
                    "Where the pictures of docs/ are published, which the metadata links to")
string(REGEX REPLACE "\\.[^.]*$" "" ILUMINACAO_DEVELOPER_ID "${ILUMINACAO_APPSTREAM_ID}")

# Which values still name the placeholder domain, in either form: the domain with no more of a
# name after it, the reverse-DNS prefix with none before it, so that a name given that only
# contains them (iluminacao.example.org, org.example.iluminacao) is not taken for them.
string(REPLACE "." "\\." iluminacao_placeholder_domain_pattern "${iluminacao_placeholder_domain}")
string(REPLACE "." "\\." iluminacao_placeholder_rdns_pattern "${iluminacao_placeholder_rdns}")
set(iluminacao_placeholder_pattern
    "${iluminacao_placeholder_domain_pattern}([^.a-zA-Z0-9_-]|$)|(^|[^.a-zA-Z0-9_-])${iluminacao_placeholder_rdns_pattern}"
)
set(iluminacao_placeholders "")
set(iluminacao_placeholder_values "")
foreach(field HOMEPAGE MAINTAINER APPSTREAM_ID SCREENSHOTS)
  if(ILUMINACAO_${field} MATCHES "${iluminacao_placeholder_pattern}")
    list(APPEND iluminacao_placeholders ILUMINACAO_${field})
    string(APPEND iluminacao_placeholder_values "\n  ILUMINACAO_${field} = ${ILUMINACAO_${field}}")
  endif()
endforeach()
# For scripts/package, which looks for them in what the packages hold (the pattern for grep -E).
set(ILUMINACAO_PLACEHOLDERS "${iluminacao_placeholders}" CACHE INTERNAL "")
set(ILUMINACAO_PLACEHOLDER_PATTERN "${iluminacao_placeholder_pattern}" CACHE INTERNAL "")

option(ILUMINACAO_RELEASE "A release: refuse to configure with placeholders for the identity" OFF)
if(iluminacao_placeholders)
  if(ILUMINACAO_RELEASE)
    message(FATAL_ERROR "A release names the project's own home, but these are placeholders:"
                        "${iluminacao_placeholder_values}\n"
                        "Set the project's own in cmake/Identity.cmake; for a build of yours, "
                        "give these cache variables (-DILUMINACAO_HOMEPAGE=... on CMake's "
                        "command line, or in a preset of your own).")
  endif()
  list(JOIN iluminacao_placeholders ", " iluminacao_placeholders)
  message(STATUS "Placeholders for the project's identity, fine for building and testing, "
                 "refused by a release: ${iluminacao_placeholders} (cmake/Identity.cmake)")
endif()
