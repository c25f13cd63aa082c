#!/usr/bin/env bash
# need_packages waits for apt's locks, held by another apt-get or dpkg, and then goes on: while
# the package lists' lock and dpkg's are held here, it is asked for a package that is missing.
# apt-get works in a folder of its own (APT_CONFIG: its lists, cache, state and dpkg's status,
# all empty, with no source), so nothing of the machine's packages is touched: the package is
# found nowhere, and its install fails, but only once both locks are let go, after the update
# went through. Without the waits the update, or the install, fails at once on a lock.
# need_packages runs apt-get itself only as root (through sudo otherwise): skipped unless root.
#
#   tests/scripts/apt_lock_test.sh SOURCE-FOLDER
set -euo pipefail

source=$1
[ "$(id -u)" -eq 0 ] || { echo "Skipped: need_packages runs apt-get directly only as root."; exit 77; }
command -v apt-get >/dev/null || { echo "Skipped: no apt-get."; exit 77; }

work=$(mktemp -d "${TMPDIR:-/tmp}/iluminacao-apt-lock.XXXXXX")
holders=()
finish() {
    local pid
    for pid in "${holders[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT

apt="$work/apt"
mkdir -p "$apt/etc/apt/apt.conf.d" "$apt/etc/apt/preferences.d" "$apt/etc/apt/sources.list.d" \
    "$apt/var/lib/apt/lists/partial" "$apt/var/cache/apt/archives/partial" "$apt/var/lib/dpkg" \
    "$apt/var/log/apt"
: >"$apt/etc/apt/sources.list"
: >"$apt/var/lib/dpkg/status"
cat >"$work/apt.conf" <<CONF
Dir "$apt/";
Dir::State::status "$apt/var/lib/dpkg/status";
CONF
export APT_CONFIG="$work/apt.conf"
lists_lock="$apt/var/lib/apt/lists/lock"
dpkg_lock="$apt/var/lib/dpkg/lock-frontend"

# Holds a lock as apt-get and dpkg do (fcntl's, not flock's) for the seconds given, then writes
# the time at which it let go into the file given.
hold() { # lock seconds released-file
    python3 - "$@" <<'PYTHON' &
import fcntl, sys, time
lock, seconds, released = sys.argv[1], float(sys.argv[2]), sys.argv[3]
with open(lock, "w") as f:
    fcntl.lockf(f, fcntl.LOCK_EX)
    open(released + ".held", "w").close()
    time.sleep(seconds)
    with open(released, "w") as out:
        out.write(f"{time.time()}\n")
PYTHON
    holders+=($!)
}
hold "$lists_lock" 4 "$work/lists-released"
hold "$dpkg_lock" 8 "$work/dpkg-released"
for ((tenths = 0; tenths < 600; tenths++)); do
    [ ! -f "$work/lists-released.held" ] || [ ! -f "$work/dpkg-released.held" ] || break
    sleep 0.1
done
if [ ! -f "$work/lists-released.held" ] || [ ! -f "$work/dpkg-released.held" ]; then
    echo "FAILED: the locks could not be taken"
    exit 1
fi

missing=iluminacao-test-package-found-nowhere
status=0
# shellcheck disable=SC2016 # the inner shell's variables
bash -c 'source "$1/scripts/lib/common.sh"; apt_lock_seconds=120; need_packages "$2"' \
    need_packages "$source" "$missing" >"$work/out" 2>&1 || status=$?
ended=$(date +%s.%N)
cat "$work/out"

failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
[ "$status" -ne 0 ] || fail "need_packages installed a package that is nowhere"
# Its log, named in its last line: apt-get's whole output.
log=$(sed -n 's/.*(its whole output: \(.*\))$/\1/p' "$work/out" | tail -n 1)
[ -f "$log" ] || fail "need_packages named no log of apt-get's output"
if [ -f "$log" ]; then
    grep -q "Unable to locate package $missing" "$log" ||
        fail "apt-get never looked for the package: it stopped on a lock, or before: $(tail -n 5 "$log")"
    rm -f "$log"
fi
grep -q "waiting for another apt-get to let go of .*/lists/lock" "$work/out" ||
    fail "need_packages did not say that it waits for the lists' lock"
for released in lists-released dpkg-released; do
    if [ ! -f "$work/$released" ]; then
        fail "need_packages ended before the ${released%-released} lock was let go"
    elif awk -v ended="$ended" '{ exit !($1 > ended) }' "$work/$released"; then
        fail "need_packages ended before the ${released%-released} lock was let go"
    fi
done
[ "$failures" -eq 0 ] || exit 1
echo "need_packages waited for the lists' lock and dpkg's, then went on to the install."
