# Debian's hardening for the program's own targets (what dpkg-buildflags gives a package with
# hardening=+all, less what needs no flag): buffer overflow checks where the compiler can see
# sizes, stack protection, a position-independent executable, and the dynamic relocations
# resolved at start and then made read-only. iluminacao_harden(targets...) applies it.
# On Windows (PE executables, MinGW's own stack-protector library) it does nothing.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

add_library(iluminacao_hardening INTERFACE)

if(NOT WIN32)
  # _FORTIFY_SOURCE works only when optimising (and says so in a warning otherwise). Under
  # AddressSanitizer it would hide the calls that the sanitizer checks better.
  if(NOT ILUMINACAO_SANITIZE)
    # Undefined first: some compilers define it already, and a second definition warns.
    target_compile_options(iluminacao_hardening INTERFACE
      "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
  target_compile_options(iluminacao_hardening INTERFACE -Wformat -Werror=format-security)

  foreach(flag -fstack-protector-strong -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "iluminacao_has${flag}" supported)
    check_cxx_compiler_flag(${flag} ${supported})
    if(${supported})
      target_compile_options(iluminacao_hardening INTERFACE ${flag})
    endif()
  endforeach()

  check_linker_flag(CXX "LINKER:-z,relro,-z,now" iluminacao_has_relro_now)
  if(iluminacao_has_relro_now)
    target_link_options(iluminacao_hardening INTERFACE "LINKER:-z,relro,-z,now")
  endif()

  # With this, CMake links targets that set POSITION_INDEPENDENT_CODE with -pie.
  check_pie_supported(OUTPUT_VARIABLE iluminacao_pie_message LANGUAGES CXX)
endif()

function(iluminacao_harden)
  if(WIN32)
    return()
  endif()
  foreach(target IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE iluminacao_hardening)
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endforeach()
endfunction()
