# shellcheck shell=bash disable=SC2154 # root, me, build ...: the other libraries' variables
# The Debian package, built and checked (scripts/package, scripts/package --release). Sourced
# after lib/common.sh and lib/package_checks.sh.

# The packages that it needs, which scripts/package installs first: common.sh's deb_packages
# and deb_check_packages.

# The package's files, and nothing else. The metadata's name ends in the project's id.
deb_files=(
    /usr/bin/iluminacao
    /usr/share/applications/iluminacao.desktop
    /usr/share/doc/iluminacao/changelog.gz
    /usr/share/doc/iluminacao/copyright
    /usr/share/icons/hicolor/128x128/apps/iluminacao.png
    /usr/share/icons/hicolor/256x256/apps/iluminacao.png
    /usr/share/icons/hicolor/48x48/apps/iluminacao.png
    /usr/share/icons/hicolor/64x64/apps/iluminacao.png
    /usr/share/man/man1/iluminacao.1.gz
    /usr/share/man/pt_BR/man1/iluminacao.1.gz
    '/usr/share/metainfo/*.metainfo.xml'
)

# Configures the preset afresh, in its own folder; sets $build and $package_preset. The
# compiler and linker flags are those of Debian's own packages (dpkg-buildflags,
# hardening=+all), which CMake reads from CXXFLAGS and LDFLAGS on a first configure: hence
# afresh. Returns 1 if CMake fails, its errors shown.
configure_package() { # preset
    local preset=$1 log
    log=$(mktemp "${TMPDIR:-/tmp}/iluminacao-configure.XXXXXX")
    # From the source folder: the flags map its path out of the debugging information. CMake
    # reads no CPPFLAGS: they go with the compiler's flags, as debhelper does.
    local flags=(env -C "$root" DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get)
    local cxxflags ldflags
    cxxflags="$("${flags[@]}" CPPFLAGS) $("${flags[@]}" CXXFLAGS)"
    ldflags=$("${flags[@]}" LDFLAGS)
    progress --now "Configuring the $preset preset ..."
    if ! (cd "$root" && CXXFLAGS=$cxxflags LDFLAGS=$ldflags \
        cmake --preset "$preset" --fresh) >"$log" 2>&1; then
        progress_clear
        sed -n '/^CMake Error/,/^Call Stack/p' "$log" | grep -v '^Call Stack' >&2
        say "$me: CMake could not configure the $preset preset (its whole output: $(shown_path "$log"))"
        return 1
    fi
    build=$(sed -n 's/^-- Build files have been written to: //p' "$log" | tail -n 1)
    [ -d "$build" ] || { say "$me: CMake named no build folder for the $preset preset"; exit 1; }
    package_preset=$preset
    mv "$log" "$build/configure.log"
    # The one message that says whether the identity is the project's own.
    progress_clear
    grep '^-- Placeholders for the project' "$build/configure.log" | sed 's/^-- //' || true
}

# Builds the program where configure_package configured it, with its progress; compiler
# messages show.
compile_package() {
    local shown
    shown=$(shown_path "$build")
    : >"$build/build.log"
    progress --now "Building in $shown/ ..."
    (cd "$root" && cmake --build --preset "$package_preset" --parallel "$(nproc)") 2>&1 |
        follow_build "$build/build.log" "Building in $shown/" || {
        say "$me: the build in $shown/ failed: its errors are above, its whole output in" \
            "$shown/build.log"
        exit 1
    }
}

# Builds the program where configure_package configured it and packs it; sets $deb.
pack_deb() {
    compile_package
    rm -f "$build"/iluminacao_*.deb
    (cd "$build" && cpack -G DEB) >"$build/cpack.log" 2>&1 ||
        { cat "$build/cpack.log" >&2; say "$me: cpack failed"; exit 1; }
    deb=$(find "$build" -maxdepth 1 -name 'iluminacao_*.deb')
    [ -n "$deb" ] || { say "$me: cpack made no iluminacao_*.deb"; exit 1; }
}

# Exactly the package's files.
check_deb_files() { # deb
    local listed pattern found file
    listed=$(dpkg-deb --contents "$1" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' | sort)
    for pattern in "${deb_files[@]}"; do
        # shellcheck disable=SC2053  # the pattern is meant to match as a glob
        found=$(while read -r file; do [[ $file == $pattern ]] && echo "$file"; done <<<"$listed" || true)
        [ -n "$found" ] || check_failed "the package lacks $pattern"
    done
    while read -r file; do
        for pattern in "${deb_files[@]}"; do
            # shellcheck disable=SC2053
            [[ $file == $pattern ]] && continue 2
        done
        check_failed "the package holds $file, which it should not"
    done <<<"$listed"
}

# Built on a Debian release, the package is for that one alone: its version names it, and its
# Depends lets apt install it there only (cmake/Packaging.cmake).
check_deb_release() { # deb
    local release version depends
    release=$(. /etc/os-release && if [ "${ID:-}" = debian ]; then echo "${VERSION_ID:-}"; fi)
    [[ $release =~ ^[0-9]+$ ]] || return 0 # not a numbered Debian release: for none
    version=$(dpkg-deb --field "$1" Version)
    depends=$(dpkg-deb --field "$1" Depends)
    [[ $version == *~deb${release}u[0-9]* ]] ||
        check_failed "the version, $version, does not name Debian $release, which it is for"
    [[ $depends == *"base-files (>= $release), base-files (<< $((release + 1)))"* ]] ||
        check_failed "the Depends do not hold the package to Debian $release: $depends"
    [[ $(basename "$1") == "iluminacao_${version}_"*.deb ]] ||
        check_failed "the file's name, $(basename "$1"), does not give the version $version"
}

# Checks the package of the build in $build: its files, then lintian and the validators of
# what it holds, and the placeholders of the identity in all of it, its control data too.
check_deb() { # deb [--contents]
    local deb=$1
    read_identity "$build"
    echo "== $deb"
    dpkg-deb --field "$deb"
    if [ "${2:-}" = --contents ]; then
        echo "== Contents"
        dpkg-deb --contents "$deb"
    fi
    check_deb_files "$deb"
    check_deb_release "$deb"
    local unpacked="$build/unpacked"
    rm -rf "$unpacked"
    dpkg-deb --extract "$deb" "$unpacked"
    dpkg-deb --control "$deb" "$unpacked/DEBIAN"

    echo "== Checks"
    lintian_check "$deb"
    quiet_check "desktop-file-validate" \
        desktop-file-validate "$unpacked/usr/share/applications/iluminacao.desktop"
    local metainfo
    for metainfo in "$unpacked"/usr/share/metainfo/*.metainfo.xml; do
        appstream_check "$metainfo"
    done
    local page="$build/iluminacao.1" folder
    for folder in man1 pt_BR/man1; do
        gzip -dc "$unpacked/usr/share/man/$folder/iluminacao.1.gz" >"$page"
        quiet_check "groff -ww -z ($folder)" groff -man -ww -z "$page"
        # shellcheck disable=SC2016  # $1 is the inner shell's
        quiet_check "man -l --warnings ($folder)" \
            bash -c 'MANWIDTH=80 man -l --warnings "$1" >/dev/null' - \
            "$unpacked/usr/share/man/$folder/iluminacao.1.gz"
    done
    check_placeholders "the package" "$unpacked"
}

# A release refuses the placeholders, naming each; with none, it configures.
check_release_refusal() {
    local everyday=$build
    read_identity "$everyday"
    echo "== The release preset, with the identity of cmake/Identity.cmake"
    if configure_package release 2>"$everyday/release-refusal.err"; then
        [ -z "$placeholder_settings" ] ||
            check_failed "the release preset configured with placeholders ($placeholder_settings)"
        echo "It configures: the identity has no placeholders."
    elif [ -z "$placeholder_settings" ]; then
        cat "$everyday/release-refusal.err" >&2
        check_failed "the release preset does not configure, with no placeholders"
    else
        local setting
        for setting in $placeholder_settings; do
            grep -q "^ *$setting = " "$everyday/release-refusal.err" ||
                check_failed "the release preset's refusal does not name $setting"
        done
        echo "It refuses, naming $placeholder_settings."
    fi
    build=$everyday
}

# The identity given: a release configures and its package passes every check, with no
# placeholder left in it and each value given in it.
check_given_identity() {
    local everyday=$build identity
    mapfile -t identity < <(given_identity release-given)
    echo "== A release with an identity given (the release-given preset):" "${identity[@]}"
    configure_package release-given ||
        { check_failed "the release preset does not configure with an identity given"; return; }
    pack_deb
    check_deb "$deb"
    local option value
    for option in "${identity[@]}"; do
        value=${option#*=}
        grep -rqF -e "$value" "$build/unpacked" ||
            check_failed "no file of the package names ${option%%=*}'s value, $value"
    done
    build=$everyday
}

package_deb() { # preset
    configure_package "$1" || exit 1
    pack_deb
    check_deb "$deb" --contents
    local built=$deb
    if [ "$1" = package ]; then
        check_release_refusal
        check_given_identity
    fi
    if [ "$check_failures" -ne 0 ]; then
        say "$me: $check_failures check(s) failed (above)."
        exit 1
    fi
    deb=$built
    echo "$deb passes its checks."
}
