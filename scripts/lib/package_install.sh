# shellcheck shell=bash disable=SC2154 # root, me, build ...: the other libraries' variables
# The Debian package tried as a user has it, in a brand-new Debian system (scripts/package
# --check, scripts/fresh-check): installed with apt-get, its menu entry's command started as a
# user on a private X server there, ended with Esc, the package removed, and anything that it
# left behind looked for. Sourced after lib/common.sh, lib/package_checks.sh and
# lib/debian_system.sh; the caller leaves the system on every exit path.

# What runs in the system once the package is in, in a network namespace of its own, so that
# its X server's sockets are its own: a private Xvfb, the menu entry's command started as a
# user, its window waited for, Esc, and its status. Prints "milliseconds-to-window status".
read -r -d '' start_from_menu <<'IN_SYSTEM' || true
set -euo pipefail
entry=/usr/share/applications/iluminacao.desktop
command=$(sed -n 's/^Exec=//p' "$entry")
[ -n "$command" ] || { echo "no Exec line in $entry" >&2; exit 1; }
mkfifo /tmp/display
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>/tmp/display >/tmp/Xvfb.log 2>&1 &
xserver=$!
read -r -t 10 number </tmp/display || { cat /tmp/Xvfb.log >&2; echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$number"
start=$(date +%s%N)
# The entry's command as the desktop would run it: split into words, no field codes in it.
# shellcheck disable=SC2086
runuser -u student -- env -i HOME=/home/student USER=student DISPLAY="$DISPLAY" \
    PATH=/usr/local/bin:/usr/bin:/bin $command >/tmp/program.out 2>/tmp/program.err &
program=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name 'Exemplo de Ilumina' | head -n 1)
[ -n "$window" ] || { echo "the window did not appear" >&2; exit 1; }
shown=$(( ($(date +%s%N) - start) / 1000000 ))
xdotool windowfocus --sync "$window"
xdotool key --delay 100 d e Escape
status=0
wait "$program" || status=$?
kill "$xserver" 2>/dev/null || true
wait "$xserver" 2>/dev/null || true
if [ -s /tmp/program.out ] || [ -s /tmp/program.err ]; then
    echo "the program printed:" >&2
    cat /tmp/program.out /tmp/program.err >&2
    status=99
fi
echo "$shown $status"
IN_SYSTEM

# Paths on the system's disk, less apt's download cache.
disk_paths() {
    in_system find / -xdev -path /var/cache/apt/archives -prune -o -print | sort
}

# Installs the package in a fresh system on the base in the folder, starts it, removes it and
# looks for what it left; failures are counted (check_failed). The logs go to logs/ in the
# folder, with the given prefix.
try_installed_package() { # folder deb label
    local folder=$1 deb=$2 label=$3
    local logs="$folder/logs"
    mkdir -p "$logs"
    enter_debian_system "$folder"
    local apt=(env DEBIAN_FRONTEND=noninteractive apt-get -y -o DPkg::Lock::Timeout=600)
    if ! in_system apt-get update >"$logs/install-apt-update.log" 2>&1; then
        tail "$logs/install-apt-update.log" >&2
        check_failed "[$label] apt-get update"
        leave_debian_system
        return
    fi

    disk_paths >"$logs/disk-before"
    local before_packages
    # shellcheck disable=SC2016  # dpkg-query's field, not the shell's
    before_packages=$(in_system dpkg-query -W -f '${Package}\n' | wc -l)
    cp "$deb" "$debian_system/tmp/"
    local name t0 t1
    name=$(basename "$deb")
    t0=$(date +%s)
    # As a user would install it; with no recommended packages, so that the window below
    # shows what the package's own dependencies bring.
    if ! in_system sh -c 'cd /tmp && exec "$@"' - "${apt[@]}" install --no-install-recommends \
        "./$name" >"$logs/install.log" 2>&1 </dev/null; then
        tail -n 20 "$logs/install.log" >&2
        check_failed "[$label] apt-get install ./$name"
        leave_debian_system
        return
    fi
    t1=$(date +%s)
    rm -f "$debian_system/tmp/$name"
    local after_packages
    # shellcheck disable=SC2016
    after_packages=$(in_system dpkg-query -W -f '${Package}\n' | wc -l)
    echo "[$label] apt-get install ./$name: $((after_packages - before_packages)) packages" \
        "($((after_packages - before_packages - 1)) dependencies), $((t1 - t0)) s"
    local missing
    missing=$(in_system ldd /usr/bin/iluminacao | grep 'not found' || true)
    [ -z "$missing" ] || check_failed "[$label] libraries the package's dependencies do not bring: $missing"
    in_system dpkg -L iluminacao | sort >"$logs/dpkg-L"

    # What starting it needs besides: an X server, and xdotool to find the window and press
    # keys. A user to run it as, as from a desktop.
    if ! in_system "${apt[@]}" install --no-install-recommends xvfb xauth xdotool \
        >"$logs/install-tools.log" 2>&1; then
        tail -n 20 "$logs/install-tools.log" >&2
        check_failed "[$label] installing the X server and xdotool"
        leave_debian_system
        return
    fi
    in_system useradd --create-home student
    local result shown status
    if result=$(unshare --net -- chroot "$debian_system" /usr/bin/env -i LANG=C.UTF-8 \
        PATH=/usr/sbin:/usr/bin:/sbin:/bin bash -c "$start_from_menu" 2>"$logs/start.log"); then
        read -r shown status <<<"$result"
        echo "[$label] the menu entry's command: window shown after $shown ms, Esc: status $status"
        [ "$status" -eq 0 ] || check_failed "[$label] Esc ended the installed program with status $status"
    else
        cat "$logs/start.log" >&2
        check_failed "[$label] starting the menu entry's command"
    fi

    if ! in_system "${apt[@]}" remove iluminacao >"$logs/remove.log" 2>&1; then
        tail -n 20 "$logs/remove.log" >&2
        check_failed "[$label] apt-get remove iluminacao"
        leave_debian_system
        return
    fi
    # Left behind: any file of the package's list still on disk, and any directory of it that
    # no other package holds.
    local path left=0 kept=0
    while read -r path; do
        [ -e "$debian_system$path" ] || [ -L "$debian_system$path" ] || continue
        if [ -d "$debian_system$path" ] && [ ! -L "$debian_system$path" ] &&
            in_system dpkg-query -S "$path" >/dev/null 2>&1; then
            kept=$((kept + 1))  # a directory that other packages hold too (/usr, /usr/bin ...)
            continue
        fi
        check_failed "[$label] left behind by apt-get remove: $path"
        left=$((left + 1))
    done <"$logs/dpkg-L"
    # And anywhere on disk, whatever the package's list says: anything by its name.
    local named
    named=$(in_system find / -xdev -path /tmp -prune -o -path /var/cache/apt/archives -prune \
        -o -name '*iluminacao*' -print)
    [ -z "$named" ] || check_failed "[$label] left behind, by name: $named"
    # New on disk since before the install that no installed package holds: for the record.
    disk_paths >"$logs/disk-after"
    in_system sh -c 'cat /var/lib/dpkg/info/*.list' | sort -u >"$logs/held"
    comm -13 "$logs/disk-before" "$logs/disk-after" | comm -23 - "$logs/held" >"$logs/new-unheld"
    echo "[$label] apt-get remove iluminacao: $(wc -l <"$logs/dpkg-L") paths listed by dpkg -L," \
        "$left left behind, $kept directories kept that other packages hold;" \
        "$(wc -l <"$logs/new-unheld") new paths held by no package (apt's and dpkg's state," \
        "the user's home; listed in ${logs#"$root"/}/new-unheld)"
    leave_debian_system
}
