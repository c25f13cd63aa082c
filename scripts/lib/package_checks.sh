# shellcheck shell=bash disable=SC2154 # me is common.sh's
# What the checks of the packages share (scripts/package, scripts/fresh-check): failures that
# are counted, not fatal, so that one run shows every problem; checkers whose every word
# counts; and the placeholders of the project's identity (cmake/Identity.cmake), looked for in
# what a package holds. Sourced after lib/common.sh.

check_failures=0
check_failed() {
    say "FAILED: $*"
    check_failures=$((check_failures + 1))
}

# Runs a checker; anything it prints counts against it as much as its status.
quiet_check() { # name command...
    local name=$1 output status=0
    shift
    output=$("$@" 2>&1) || status=$?
    if [ "$status" -ne 0 ] || [ -n "$output" ]; then
        [ -z "$output" ] || printf '%s\n' "$output"
        check_failed "$name (status $status)"
    else
        echo "$name: clean"
    fi
}

# An identity given, as a fork or a distribution gives its own, through the cache variables
# (the tests of the identity): the hidden preset identity-given of CMakePresets.json, which the
# presets release-given and windows-release-given inherit. These are its settings.
identity_settings=(ILUMINACAO_HOMEPAGE ILUMINACAO_MAINTAINER ILUMINACAO_APPSTREAM_ID
    ILUMINACAO_SCREENSHOTS)

# The identity that a preset gives, a line NAME=value for each of its settings.
given_identity() { # preset
    local setting
    for setting in "${identity_settings[@]}"; do
        printf '%s=%s\n' "$setting" "$(preset_variable "$1" "$setting")"
    done
}

# The identity as a build folder's CMake cache has it: the pattern (grep -E) that matches the
# placeholders, and the names of the settings that still hold one (none in a release).
read_identity() { # build-folder
    local cache=$1/CMakeCache.txt
    placeholder_pattern=$(sed -n 's/^ILUMINACAO_PLACEHOLDER_PATTERN:INTERNAL=//p' "$cache")
    placeholder_settings=$(sed -n 's/^ILUMINACAO_PLACEHOLDERS:INTERNAL=//p' "$cache" | tr ';' ' ')
    [ -n "$placeholder_pattern" ] ||
        { say "$me: $cache has no ILUMINACAO_PLACEHOLDER_PATTERN (cmake/Identity.cmake sets it)"; exit 1; }
}

# Where the placeholders are in a folder of unpacked files, a line each: the file, and the line
# and text of each match, or "(its name)". Compressed files are read uncompressed, and binary
# files too.
find_placeholders() { # folder
    local folder=$1 file relative
    while IFS= read -r -d '' file; do
        relative=${file#"$folder"/}
        if [[ $relative =~ $placeholder_pattern ]]; then echo "$relative: (its name)"; fi
        case $file in
            *.gz) gzip -dc "$file" ;;
            *) cat "$file" ;;
        esac | { grep -aonE -e "$placeholder_pattern" || true; } | sed "s|^|$relative:|"
    done < <(find "$folder" -type f -print0 | sort -z)
}

# Judges what a package holds of the identity: while it has placeholders, where they are, for
# the record; once it has none (a release), any that a file still holds fails.
check_placeholders() { # what folder
    local what=$1 found
    found=$(find_placeholders "$2")
    if [ -n "$placeholder_settings" ]; then
        echo "Placeholders of the identity ($placeholder_settings), which a release refuses," \
            "in $what:"
        local lines
        mapfile -t lines <<<"${found:-(none)}"
        printf '  %s\n' "${lines[@]}"
    elif [ -n "$found" ]; then
        printf '%s\n' "$found"
        check_failed "$what still holds placeholders of the identity, given none"
    else
        echo "Placeholders of the identity in $what: none"
    fi
}

# Judges the tags that a checker reports, one a line ("X: subject: tag detail"): any tag fails,
# except one whose detail names a placeholder while the identity has placeholders, which is
# only noted. The report is shown under the checker's name, with its other lines.
judge_tags() { # checker (the report on standard input)
    local checker=$1 line detail lines=()
    mapfile -t lines
    if [ ${#lines[@]} -eq 0 ]; then
        echo "$checker: no tag"
        return
    fi
    echo "$checker:"
    for line in "${lines[@]}"; do
        printf '  %s\n' "$line"
        [[ $line =~ ^[EWIPXO]:\  ]] || continue
        detail=${line#*: *: }
        if [ -n "$placeholder_settings" ] && [[ ${detail#* } =~ $placeholder_pattern ]]; then
            echo "    (from a placeholder of the identity, which a release refuses)"
        else
            check_failed "$checker: ${detail%% *}"
        fi
    done
}

# The first version number that a tool's --version prints.
tool_version() { "$1" --version 2>&1 | grep -o -m 1 '[0-9][0-9.]*[0-9]' | head -n 1; }

# The AppStream metadata, validated with every hint (--pedantic) and without fetching the
# addresses it gives (--no-net: they are placeholders until the project has a home, and the
# answer must not depend on a network). Its summary line begins with a symbol (a check mark or
# a cross) that shows as "?" without a UTF-8 locale: left out.
appstream_check() { # metainfo-file
    local output status=0 command=(appstreamcli validate --no-net --pedantic)
    output=$(LC_ALL=C.UTF-8 "${command[@]}" "$1" 2>&1) || status=$?
    judge_tags "${command[*]}, AppStream $(tool_version appstreamcli)" \
        < <(LC_ALL=C sed -E 's/^[^[:alnum:][:space:]]+ //; /^$/d' <<<"$output")
    [ "$status" -eq 0 ] || check_failed "appstreamcli validate (status $status)"
}

# lintian with every tag shown: information (-I), pedantic and experimental (-E) ones too.
lintian_check() { # deb
    local output status=0
    output=$(lintian -I -E --pedantic "$1" 2>&1) || status=$?
    judge_tags "lintian -I -E --pedantic, lintian $(tool_version lintian)" \
        < <(sed '/^running with root privileges is not recommended!$/d; /^$/d' <<<"$output")
    [ "$status" -eq 0 ] || check_failed "lintian (status $status)"
}
