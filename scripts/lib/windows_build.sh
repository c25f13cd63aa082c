# shellcheck shell=bash disable=SC2154 # root, me and build are common.sh's
# The Windows build, shared by scripts/windows and scripts/bench --windows: the packages it
# needs, freeglut and Google Benchmark (for the frame benchmark) for Windows, each built once
# from Debian's source package where the windows preset looks for it, the cross-build (the
# windows preset: the program and the benchmarks' programs) and the check of the DLLs that the
# .exe imports. Sourced after common.sh, not run.

mingw=x86_64-w64-mingw32

# The packages that it needs are common.sh's windows_packages.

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
# they are, and no root is needed. The first argument is the folder for them.
private_apt() { # folder apt-get-arguments...
    local apt_dir=$1
    shift
    apt-get -q -o Dir::Etc::SourceList="$apt_dir/sources.list" \
        -o Dir::Etc::SourceParts="$apt_dir/sources.list.d" \
        -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache" \
        -o APT::Sandbox::User="$(id -un)" "$@"
}

# A library for Windows, built once from Debian's source package PACKAGE with the windows
# preset's toolchain file and the CMake options given, and installed where the preset's
# VARIABLE points (PREFIX/lib/cmake/NAME), with its sources and build beside it in
# PREFIX-source/; once, unless PREFIX is removed.
build_source_package() { # package variable cmake-options...
    local package=$1 variable=$2 config toolchain prefix work
    shift 2
    config=$(preset_variable windows "$variable")
    toolchain=$(preset_variable windows CMAKE_TOOLCHAIN_FILE)
    prefix=${config%/lib/cmake/*}
    work="$prefix-source"
    if [ -z "$config" ] || [ "$prefix" = "$config" ] || [ -z "$toolchain" ]; then
        fail "$me: the windows preset should set $variable (PREFIX/lib/cmake/NAME)" \
            "and a toolchain file"
    fi
    local stamp="$prefix/built-from"
    if [ -f "$stamp" ]; then
        say "$package for Windows: $(cat "$stamp"), already built"
        return
    fi
    local started=$SECONDS log="$work/log"
    rm -rf "$work" "$prefix"
    mkdir -p "$work"/apt/{sources.list.d,lists/partial,cache/archives/partial}
    say "$package for Windows: fetching Debian's source package ..."

    # The archives that this machine installs its packages from, once each. The $(...) are
    # apt's fields, not the shell's.
    # shellcheck disable=SC2016
    apt-get indextargets --format 'deb-src $(REPO_URI) $(RELEASE) $(COMPONENT)' \
        'Created-By: Packages' | sort -u >"$work/apt/sources.list"
    [ -s "$work/apt/sources.list" ] || fail "apt has no package sources to mirror"
    logged "$log" private_apt "$work/apt" update
    (cd "$work" && logged "$log" private_apt "$work/apt" source --download-only "$package")
    local dsc
    dsc=$(find "$work" -maxdepth 1 -name "${package}_*.dsc" -print -quit)
    [ -n "$dsc" ] || fail "apt-get source fetched no $package (log: $log)"
    logged "$log" dpkg-source -x "$dsc" "$work/source"

    say "$package for Windows: building $(basename "$dsc" .dsc) ..."
    logged "$log" cmake -S "$work/source" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
    logged "$log" cmake --build "$work/build" --parallel "$(nproc)"
    logged "$log" cmake --install "$work/build"
    basename "$dsc" .dsc >"$stamp"  # last, so that an interrupted build is done again
    say "$package for Windows: built in $((SECONDS - started)) s"
}

build_freeglut() {
    build_source_package freeglut FreeGLUT_DIR -DFREEGLUT_BUILD_STATIC_LIBS=ON \
        -DFREEGLUT_BUILD_SHARED_LIBS=OFF -DFREEGLUT_BUILD_DEMOS=OFF
}

# The library alone, static. GIT_VERSION 0.0.0 tells its CMake that there is no Git tag to
# read the version from (Debian's build gives the package's), so it takes its project's.
build_benchmark() {
    build_source_package benchmark benchmark_DIR -DGIT_VERSION=0.0.0 -DBUILD_SHARED_LIBS=OFF \
        -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_INSTALL_DOCS=OFF
}

# The windows preset, freeglut and Google Benchmark first: the program, and the benchmarks'
# programs for Windows (bench/: the minimal programs that its start-up is compared with, and
# the frame benchmark), which scripts/bench --windows runs; then the check of the .exe's DLLs.
# Sets $windows_build to the preset's build folder. The two libraries build side by side, each
# in its own folders: in a fresh checkout they are most of the time.
build_windows() {
    build_freeglut &
    local freeglut=$!
    build_benchmark &
    local benchmark=$!
    wait "$freeglut" || fail "$me: freeglut for Windows could not be built (above)"
    wait "$benchmark" || fail "$me: Google Benchmark for Windows could not be built (above)"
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
