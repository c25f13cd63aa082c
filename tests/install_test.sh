#!/usr/bin/env bash
# `cmake --install` into a fresh prefix: the program lands in its bin/, and the menu entry's
# command starts that program, which then runs until it is stopped.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
[ -x "$prefix/bin/iluminacao" ] || fail "no program in $prefix/bin"
entry="$prefix/share/applications/iluminacao.desktop"
[ -f "$entry" ] || fail "no menu entry in $prefix/share/applications"
grep -qx 'Type=Application' "$entry" || fail "the entry is not an application"
command=$(sed -n 's/^Exec=//p' "$entry")
[ "$command" = "$prefix/bin/iluminacao" ] || fail "the entry runs '$command'"

status=0
timeout 1 $command || status=$?
[ "$status" -eq 124 ] || fail "the entry's command ended by itself with status $status"
