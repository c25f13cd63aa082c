# What a Windows program carries for Windows itself, built into iluminacao.exe: the icon that
# Explorer, the task bar and the window show, the version information of the file's
# properties, and the manifest (supported Windows versions, no elevation, aware of the
# display's scale). From data/windows/; the icon is made here from the PNGs in data/icons/.
enable_language(RC)

find_program(ILUMINACAO_ICOTOOL icotool)
if(NOT ILUMINACAO_ICOTOOL)
  message(FATAL_ERROR "icotool, which makes the program's Windows icon, not found: on Debian, "
                      "install icoutils")
endif()

# The icon's sizes: 16 for the title bar and lists, 32 for the task bar and Alt+Tab, 48 for
# Explorer's icons, 24 and the larger ones for the same at a display scale of 150 % and more
# and for Explorer's large views. Stored as bitmaps, as every Windows reads them, but for the
# 256-pixel one: a PNG, as Windows Vista and later read it.
set(iluminacao_icon_sizes 16 24 32 48 64 128)
set(iluminacao_icon_png_size 256)
set(iluminacao_icon "${PROJECT_BINARY_DIR}/iluminacao.ico")
set(iluminacao_icon_images)
foreach(size IN LISTS iluminacao_icon_sizes)
  list(APPEND iluminacao_icon_images
       "${PROJECT_SOURCE_DIR}/data/icons/hicolor/${size}x${size}/apps/iluminacao.png")
endforeach()
set(iluminacao_icon_png "${PROJECT_SOURCE_DIR}/data/icons/hicolor/${iluminacao_icon_png_size}x${iluminacao_icon_png_size}/apps/iluminacao.png")
add_custom_command(
  OUTPUT "${iluminacao_icon}"
  COMMAND "${ILUMINACAO_ICOTOOL}" --create --output=${iluminacao_icon} ${iluminacao_icon_images}
          --raw=${iluminacao_icon_png}
  DEPENDS ${iluminacao_icon_images} "${iluminacao_icon_png}"
  COMMENT "Making the Windows icon"
  VERBATIM)

# Windows' version numbers have four parts: the project's, with the missing ones 0.
set(ILUMINACAO_WINDOWS_VERSION_COMMAS "")
foreach(part MAJOR MINOR PATCH TWEAK)
  set(number "${PROJECT_VERSION_${part}}")
  if(number STREQUAL "")
    set(number 0)
  endif()
  list(APPEND ILUMINACAO_WINDOWS_VERSION_COMMAS ${number})
endforeach()
list(JOIN ILUMINACAO_WINDOWS_VERSION_COMMAS "." ILUMINACAO_WINDOWS_VERSION)
list(JOIN ILUMINACAO_WINDOWS_VERSION_COMMAS "," ILUMINACAO_WINDOWS_VERSION_COMMAS)

# The copyright as LICENSE gives it, its year with it.
file(STRINGS "${PROJECT_SOURCE_DIR}/LICENSE" ILUMINACAO_WINDOWS_COPYRIGHT REGEX "^Copyright "
     LIMIT_COUNT 1 ENCODING UTF-8)
if(NOT ILUMINACAO_WINDOWS_COPYRIGHT)
  message(FATAL_ERROR "LICENSE has no line starting with \"Copyright \"")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/LICENSE")

set(ILUMINACAO_WINDOWS_DESCRIPTION "Iluminação: fixed-function OpenGL lighting")
set(ILUMINACAO_WINDOWS_ICON "${iluminacao_icon}")
set(ILUMINACAO_WINDOWS_MANIFEST "${PROJECT_BINARY_DIR}/iluminacao.manifest")
configure_file(data/windows/iluminacao.manifest.in "${ILUMINACAO_WINDOWS_MANIFEST}" @ONLY)
configure_file(data/windows/iluminacao.rc.in iluminacao.rc @ONLY)
set_source_files_properties("${PROJECT_BINARY_DIR}/iluminacao.rc" PROPERTIES
  OBJECT_DEPENDS "${iluminacao_icon};${ILUMINACAO_WINDOWS_MANIFEST}")

# A target of its own, so that the C++ targets' compiler options do not reach the resource
# compiler; its object is linked into the program.
add_library(iluminacao_resources OBJECT "${PROJECT_BINARY_DIR}/iluminacao.rc")
target_link_libraries(iluminacao PRIVATE iluminacao_resources)
