# shellcheck shell=bash disable=SC2154 # root, me and build are common.sh's
# The Windows build, shared by scripts/windows and scripts/bench --windows: the packages it
# needs, freeglut for Windows built once from Debian's source package where the windows preset
# looks for it, the cross-build (the windows preset: the program and the benchmarks' programs)
# and the check of the DLLs that the .exe imports. Sourced after common.sh, not run.

mingw=x86_64-w64-mingw32

# The cross compiler and the source-package tools; icoutils, which makes the .exe's icon and
# reads its resources back in the tests, and xmllint, which reads its manifest there; Wine,
# and the Mesa and X libraries that wine only recommends: without them it has no OpenGL.
# shellcheck disable=SC2034 # for the scripts' need_packages
windows_packages=(cmake make g++-mingw-w64-x86-64-posix dpkg-dev icoutils libxml2-utils wine
    wine64 libgl1 libgl1-mesa-dri libxi6 libxinerama1 libxrandr2)

# DLLs that come with Windows itself. Anything else (libstdc++-6, libgcc_s_seh-1,
# libwinpthread-1, freeglut) would have to be shipped beside the .exe.
system_dlls=(KERNEL32 USER32 GDI32 OPENGL32 GLU32 WINMM MSVCRT ADVAPI32 SHELL32 OLE32 IMM32)

fail() {
    say "$*"
    exit 1
}

# Runs a step with its output in a log, shown only if the step fails.
logged() {
    local log=$1
    shift
    "$@" >>"$log" 2>&1 || { tail -n 40 "$log" >&2; fail "failed: $* (whole log: $log)"; }
}

# apt-get on a private copy of the machine's package sources, as deb-src entries, with its
# own lists and cache under the build folder: the system's sources, lists and lock stay as
# they are, and no root is needed.
private_apt() {
    local apt_dir="$freeglut_work/apt"
    apt-get -q -o Dir::Etc::SourceList="$apt_dir/sources.list" \
        -o Dir::Etc::SourceParts="$apt_dir/sources.list.d" \
        -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" \
        -o APT::Sandbox::User="$(id -un)" "$@"
}

# freeglut for Windows, built with the windows preset's toolchain file and installed where its
# FreeGLUT_DIR points (PREFIX/lib/cmake/FreeGLUT), with its sources and build beside it in
# PREFIX-source/; once, unless PREFIX is removed.
build_freeglut() {
    local config toolchain
    config=$(preset_variable windows FreeGLUT_DIR)
    toolchain=$(preset_variable windows CMAKE_TOOLCHAIN_FILE)
    freeglut_prefix=${config%/lib/cmake/FreeGLUT}
    freeglut_work="$freeglut_prefix-source"
    if [ -z "$config" ] || [ "$freeglut_prefix" = "$config" ] || [ -z "$toolchain" ]; then
        fail "$me: the windows preset should set FreeGLUT_DIR (PREFIX/lib/cmake/FreeGLUT)" \
            "and a toolchain file"
    fi
    local stamp="$freeglut_prefix/built-from"
    if [ -f "$stamp" ]; then
        say "freeglut for Windows: $(cat "$stamp"), already built"
        return
    fi
    local started=$SECONDS log="$freeglut_work/log"
    rm -rf "$freeglut_work" "$freeglut_prefix"
    mkdir -p "$freeglut_work"/apt/{sources.list.d,lists/partial,cache/archives/partial}
    say "freeglut for Windows: fetching Debian's source package ..."

    # The archives that this machine installs its packages from, once each. The $(...) are
    # apt's fields, not the shell's.
    # shellcheck disable=SC2016
    apt-get indextargets --format 'deb-src $(REPO_URI) $(RELEASE) $(COMPONENT)' \
        'Created-By: Packages' | sort -u >"$freeglut_work/apt/sources.list"
    [ -s "$freeglut_work/apt/sources.list" ] || fail "apt has no package sources to mirror"
    logged "$log" private_apt update
    (cd "$freeglut_work" && logged "$log" private_apt source --download-only freeglut)
    local dsc
    dsc=$(find "$freeglut_work" -maxdepth 1 -name 'freeglut_*.dsc' -print -quit)
    [ -n "$dsc" ] || fail "apt-get source fetched no freeglut (log: $log)"
    logged "$log" dpkg-source -x "$dsc" "$freeglut_work/source"

    say "freeglut for Windows: building $(basename "$dsc" .dsc) ..."
    logged "$log" cmake -S "$freeglut_work/source" -B "$freeglut_work/build" \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$freeglut_prefix" -DFREEGLUT_BUILD_STATIC_LIBS=ON \
        -DFREEGLUT_BUILD_SHARED_LIBS=OFF -DFREEGLUT_BUILD_DEMOS=OFF
    logged "$log" cmake --build "$freeglut_work/build" --parallel "$(nproc)"
    logged "$log" cmake --install "$freeglut_work/build"
    basename "$dsc" .dsc >"$stamp"  # last, so that an interrupted build is done again
    say "freeglut for Windows: built in $((SECONDS - started)) s"
}

# The windows preset, freeglut first: the program, and the benchmarks' programs for Windows
# (bench/: the minimal programs that its start-up is compared with, and the frame benchmark),
# which scripts/bench --windows runs; then the check of the .exe's DLLs. Sets $windows_build
# to the preset's build folder.
build_windows() {
    build_freeglut
    build_preset windows
    windows_build=$build
    check_imports "$windows_build/iluminacao.exe"
}

# Fails if the .exe imports a DLL that is not part of Windows.
check_imports() {
    local exe=$1 dll name foreign=()
    local -a dlls
    mapfile -t dlls < <("$mingw-objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p')
    [ ${#dlls[@]} -gt 0 ] || fail "$exe: no imported DLLs found"
    for dll in "${dlls[@]}"; do
        name=${dll%.[dD][lL][lL]}
        [[ " ${system_dlls[*]} " == *" ${name^^} "* ]] || foreign+=("$dll")
    done
    progress_clear
    fold -s -w "$progress_columns" <<<"$(basename "$exe") imports ${dlls[*]}" >&2
    [ ${#foreign[@]} -eq 0 ] || fail "$(basename "$exe") needs DLLs that Windows lacks: ${foreign[*]}"
}
