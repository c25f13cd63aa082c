#!/usr/bin/env bash
# The scripts as command-line tools, in a copy of scripts/ with no build folder, as a fresh
# clone has it: each answers -h and --help with its usage on standard output and status 0,
# having done nothing (no package looked up or installed, nothing configured or built, no file
# written); an option it does not take ends it with status 2 and the usage; and the options it
# hands on (CTest's, the toolkit's, Google Benchmark's) get past its parsing.
#
#   tests/scripts/command_line_test.sh SOURCE-FOLDER
set -euo pipefail

source=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/iluminacao-scripts.XXXXXX")
trap 'rm -rf "$work"' EXIT
copy="$work/project"
mkdir -p "$copy"
cp -a "$source/scripts" "$copy/"

# The tools that looking up, installing or building would run first, each noting its call and
# failing: a script that goes past its parsing calls one of them.
shims="$work/shims"
calls="$work/calls"
mkdir -p "$shims"
for tool in dpkg-query apt-get sudo cmake make debootstrap gnuplot Xvfb wine npm node emcc; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\nexit 1\n' "$tool" "$calls" >"$shims/$tool"
    chmod +x "$shims/$tool"
done

commands=(run test lint windows bench package web fresh-check lib/with-x-server
    lib/docs-commands)
failures=0
fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# Runs a script of the copy with the shims first on the PATH, no display and no terminal; sets
# status, and the files out and err.
run() { # script argument...
    local script=$1
    shift
    : >"$calls"
    status=0
    (cd "$copy" && env -u DISPLAY PATH="$shims:$PATH" "scripts/$script" "$@" \
        </dev/null >"$work/out" 2>"$work/err") || status=$?
}
listing() { (cd "$copy" && find . | sort); }
before=$(listing)

for script in "${commands[@]}"; do
    # The usage's first line: the script's opening comment, its first line.
    first=$(sed -n '2s/^# \{0,1\}//p' "$copy/scripts/$script")
    for help in -h --help; do
        run "$script" "$help"
        [ "$status" -eq 0 ] || fail "scripts/$script $help: status $status, not 0: $(head -c 300 "$work/err")"
        [ "$(head -n 1 "$work/out")" = "$first" ] ||
            fail "scripts/$script $help: its usage does not start \"$first\": $(head -n 1 "$work/out")"
        grep -q -- "-h" "$work/out" || fail "scripts/$script $help: its usage names no -h"
        [ ! -s "$calls" ] || fail "scripts/$script $help: ran $(tr '\n' ';' <"$calls")"
        [ "$(listing)" = "$before" ] ||
            fail "scripts/$script $help: left files: $(diff <(echo "$before") <(listing) | grep '^>' | head -n 5)"
    done
    # Help wins wherever it is among the script's own arguments (with-x-server's stop at the
    # command it runs, whose own they are).
    if [ "$script" != lib/with-x-server ]; then
        run "$script" --no-such-option --help
        [ "$status" -eq 0 ] || fail "scripts/$script --no-such-option --help: status $status, not 0"
    fi

    run "$script" --no-such-option
    [ "$status" -eq 2 ] || fail "scripts/$script --no-such-option: status $status, not 2"
    grep -q -- "--no-such-option" "$work/err" ||
        fail "scripts/$script --no-such-option: the error does not name the option"
    grep -qxF -- "$first" "$work/err" || fail "scripts/$script --no-such-option: no usage shown"
    [ ! -s "$calls" ] || fail "scripts/$script --no-such-option: ran $(tr '\n' ';' <"$calls")"
    [ "$(listing)" = "$before" ] || fail "scripts/$script --no-such-option: left files"
done

# Options that each script refuses (status 2), and options that it hands on, which must get
# past its parsing to its first package look-up (the shim dpkg-query's note).
refused=(
    "test -Z"
    "test --sanitize --no-such-option"
    "windows --no-such-option -R Storm"
    "run --docs --no-such-option"
    "run --docs -iconic"
    "bench -x"
    "bench --only=all"
    "lint -L frames"
    "package --windows --no-such-option"
    "package --check sid"
    "web --serve 8000 9000"
    "fresh-check --only=no-such-step"
)
handed_on=(
    "run -geometry 300x200+0+0 -iconic"
    "run -- --any-argument"
    "test -R Storm -j3 --repeat until-fail:2 --output-on-failure -LE windows"
    "test --preset asan -L frames --timeout=60"
    "test -- --any-argument"
    "windows -R Storm -E Wine"
    "bench --size=700x500 --only=frames --benchmark_repetitions=1"
    "package --release"
    "package --windows --release"
    "web --bench 3"
)
for case in "${refused[@]}"; do
    read -r -a words <<<"$case"
    run "${words[@]}"
    [ "$status" -eq 2 ] || fail "scripts/$case: status $status, not 2"
    [ ! -s "$calls" ] || fail "scripts/$case: ran $(tr '\n' ';' <"$calls")"
done
for case in "${handed_on[@]}"; do
    read -r -a words <<<"$case"
    run "${words[@]}"
    [ "$status" -ne 2 ] || fail "scripts/$case: refused: $(head -c 300 "$work/err")"
    grep -q '^dpkg-query ' "$calls" ||
        fail "scripts/$case: never reached its packages: $(head -c 300 "$work/err")"
done

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "Each of the ${#commands[@]} commands answers -h and --help, doing nothing else, and refuses an option it does not take."
