# shellcheck shell=bash disable=SC2154 # root, me, build ...: the other libraries' variables
# The Windows zip (scripts/package --windows): the cross-build of scripts/windows (the windows
# preset, which installs the .exe at the top of the folder), packed by CPack; then checked: its files, its text files as
# Notepad reads them, freeglut's notice against the source of the freeglut built into the .exe,
# the placeholders of the identity, and the .exe, unpacked, started under Wine on a private X
# server, its window waited for and Esc pressed. Then a release's zip made with an identity
# given, which must hold no placeholder. Sourced after lib/common.sh and lib/package_checks.sh.
source "$(dirname "${BASH_SOURCE[0]}")/windows_build.sh"

zip_files=(LICENSE-freeglut.txt LICENSE.txt README.txt iluminacao.exe)

# Packs the zip of the cross-build in the folder; sets $zip.
pack_zip() { # folder
    rm -f "$1"/iluminacao-*-windows.zip
    (cd "$1" && cpack -G ZIP) >"$1/cpack.log" 2>&1 ||
        { cat "$1/cpack.log" >&2; say "$me: cpack -G ZIP failed"; exit 1; }
    zip=$(find "$1" -maxdepth 1 -name 'iluminacao-*-windows.zip')
    [ -n "$zip" ] || { say "$me: cpack made no iluminacao-*-windows.zip"; exit 1; }
}

# A text file as Notepad shows it right: UTF-8, said so by a byte-order mark, and Windows' line
# ends (CR LF) on every line, the last one too.
check_windows_text() { # file name
    local file=$1 name=$2
    [ "$(head -c 3 "$file" | od -An -tx1 | tr -d ' ')" = efbbbf ] ||
        check_failed "$name does not begin with UTF-8's byte-order mark"
    iconv -f UTF-8 -t UTF-8 "$file" >/dev/null 2>&1 || check_failed "$name is not UTF-8"
    local bare
    bare=$(LC_ALL=C awk '!/\r$/ || /\r./ { print NR; exit }' "$file")
    [ -z "$bare" ] || check_failed "$name: line $bare does not end in CR LF alone"
    [ "$(tail -c 2 "$file" | od -An -tx1 | tr -d ' ')" = 0d0a ] ||
        check_failed "$name does not end with CR LF"
}

# Text with its byte-order mark, line ends and runs of blanks as one space, to compare.
flattened() { sed '1s/^\xef\xbb\xbf//' "$@" | tr -d '\r' | tr -s ' \t\n' ' '; }

# Where build_freeglut keeps freeglut for Windows, as the windows preset's FreeGLUT_DIR says
# (PREFIX/lib/cmake/FreeGLUT): the library and its stamp in $freeglut_prefix, the source and
# its build in $freeglut_work (PREFIX-source/, as build_source_package makes them).
freeglut_folders() {
    local config
    config=$(preset_variable windows FreeGLUT_DIR)
    freeglut_prefix=${config%/lib/cmake/*}
    if [ -z "$config" ] || [ "$freeglut_prefix" = "$config" ]; then
        say "$me: the windows preset should set FreeGLUT_DIR (PREFIX/lib/cmake/FreeGLUT)"
        exit 1
    fi
    freeglut_work=$freeglut_prefix-source
}

# freeglut's notice in the zip holds the licence of freeglut's source (COPYING), the version
# built, and every copyright line of the source files built into the .exe.
check_freeglut_notice() { # notice
    local notice source="$freeglut_work/source"
    notice=$(flattened "$1")
    [ -f "$source/COPYING" ] ||
        { check_failed "no freeglut source in $source to check the notice against"; return; }
    [[ $notice == *"$(flattened "$source/COPYING" | sed 's/^ //; s/ $//')"* ]] ||
        check_failed "LICENSE-freeglut.txt lacks the text of freeglut's COPYING"
    local built
    built=$(cat "$freeglut_prefix/built-from")  # freeglut_<Debian version>
    [[ $notice == *"freeglut ${built#freeglut_}"* ]] ||
        check_failed "LICENSE-freeglut.txt does not name the freeglut built, ${built#freeglut_}"
    local object file line lines=0 files=0
    while read -r object; do
        file=${object#*/freeglut_static.dir/}
        file=$source/${file%.o*}
        files=$((files + 1))
        while read -r line; do
            lines=$((lines + 1))
            [[ $notice == *"$line"* ]] ||
                check_failed "LICENSE-freeglut.txt lacks \"$line\" (${file#"$source"/})"
        done < <(grep -ihE '^[ */]*(portions )?copyright +(\(c\) *)?(by +)?[0-9]{4}' "$file" |
            sed -E 's/^[ *\/]*//; s/[[:space:]]+$//' | tr -s ' \t' ' ')
    done < <(find "$freeglut_work/build" -path '*/freeglut_static.dir/*' \( -name '*.obj' -o -name '*.o' \) | sort)
    [ "$files" -gt 0 ] || check_failed "no object files of freeglut in $freeglut_work/build"
    echo "LICENSE-freeglut.txt: freeglut's COPYING, ${built#freeglut_}, and the $lines" \
        "copyright lines of the $files source files built into the .exe"
}

# The zip's files, its text files and the placeholders of the build's identity.
check_zip() { # zip build-folder
    local zip=$1 folder listed expected=() name
    read_identity "$2"
    echo "== $zip"
    unzip -l "$zip"
    folder=$(basename "$zip" .zip)
    listed=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
    for name in "${zip_files[@]}"; do expected+=("$folder/$name"); done
    [ "$listed" = "$(printf '%s\n' "${expected[@]}" | sort)" ] ||
        check_failed "the zip should hold ${zip_files[*]} in $folder/, and only them"
    unpacked="$2/unpacked"
    rm -rf "$unpacked"
    unzip -q -d "$unpacked" "$zip"
    local before=$check_failures texts=()
    for name in "${zip_files[@]}"; do
        [[ $name == *.txt ]] || continue
        texts+=("$name")
        [ ! -f "$unpacked/$folder/$name" ] || check_windows_text "$unpacked/$folder/$name" "$name"
    done
    [ "$check_failures" -ne "$before" ] ||
        echo "${texts[*]}: UTF-8 with a byte-order mark, CR LF at every line's end"
    check_freeglut_notice "$unpacked/$folder/LICENSE-freeglut.txt"
    check_placeholders "the zip" "$unpacked"
}

stop_wine() { wineserver -k 2>/dev/null || true; }

# The .exe unpacked from the zip, started under Wine on a private X server: its window, then
# Esc and its status.
start_unpacked_exe() { # unpacked-folder
    start_xserver
    # A Wine of its own, without the .NET and HTML engines that it would offer to download.
    export WINEPREFIX="$windows_build/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    at_exit stop_wine
    if [ ! -d "$WINEPREFIX" ]; then
        say "Setting up Wine in $WINEPREFIX ..."
        setarch -R wineboot --init >/dev/null 2>&1
        wineserver --wait
    fi
    local started=$SECONDS log="$windows_build/wine.log"
    # cmd takes the X DISPLAY out of the program's Windows environment, where freeglut would
    # read it as a Windows display name; Wine itself still uses it. Without address
    # randomisation, which now and then stops Debian's Wine from starting a process
    # (tests/support/windows_build.cpp says why).
    (cd "$1" && exec setarch -R wine cmd /c "set DISPLAY=&& iluminacao.exe") >"$log" 2>&1 &
    local program=$! window
    window=$(timeout 60 xdotool search --sync --onlyvisible --name 'Exemplo de Ilumina' | head -n 1)
    if [ -z "$window" ]; then
        cat "$log" >&2
        check_failed "the unpacked iluminacao.exe showed no window under Wine"
        return
    fi
    local shown=$((SECONDS - started))
    xdotool windowfocus --sync "$window"
    xdotool key --delay 100 d e Escape
    local status=0
    wait "$program" || status=$?
    echo "The zip's iluminacao.exe under Wine: window shown after ${shown} s, Esc: status $status"
    [ "$status" -eq 0 ] || { cat "$log" >&2; check_failed "Esc ended iluminacao.exe under Wine with status $status"; }
    [ ! -s "$log" ] || { echo "Wine printed:"; cat "$log"; }
}

# A release's zip, cross-built with the preset given (windows-release, or windows-release-given
# with an identity given): it refuses placeholders. Sets $zip, and $folder to the build's.
release_zip() { # preset
    build_preset "$1"
    folder=$build
    pack_zip "$folder"
}

# The Windows build and its tests (scripts/windows), then the zip, checked, and its .exe
# started. The everyday zip is the Windows build's own, followed by the test of a release's
# zip with an identity given; --release makes a release's zip, in build-windows/release/,
# which refuses placeholders.
package_windows() { # [--release]
    "$root/scripts/windows"
    # Where the windows preset builds, and freeglut's source and build (for its notice).
    configure_preset windows
    windows_build=$build
    build_freeglut
    freeglut_folders
    local folder=$windows_build
    if [ "${1:-}" = --release ]; then
        release_zip windows-release
    else
        pack_zip "$folder"
    fi
    local built=$zip
    check_zip "$zip" "$folder"
    start_unpacked_exe "$unpacked/$(basename "$zip" .zip)"
    if [ "${1:-}" != --release ]; then
        local identity
        mapfile -t identity < <(given_identity windows-release-given)
        echo "== A release's zip with an identity given (the windows-release-given preset):" \
            "${identity[@]}"
        release_zip windows-release-given
        check_zip "$zip" "$folder"
    fi
    if [ "$check_failures" -ne 0 ]; then
        say "$me: $check_failures check(s) of the Windows zip failed (above)."
        exit 1
    fi
    echo "$built passes its checks."
}
