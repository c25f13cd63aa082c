# shellcheck shell=bash
# A brand-new minimal Debian system to try things in, as on a machine that has never seen the
# project: debootstrap --variant=minbase, made once and kept untouched; each use gets an
# overlay on top of it that is thrown away afterwards. Sourced, after lib/common.sh, by
# scripts that run as root.
#
#   make_debian_base FOLDER SUITE [PACKAGE...]
#                                    the base system in FOLDER/base (once; kept), with the
#                                    packages given besides minbase's
#   enter_debian_system FOLDER       mounts FOLDER/system: the base plus a fresh overlay,
#                                    with /proc, /sys, /dev and apt's download cache (kept in
#                                    FOLDER/apt-archives between uses)
#   in_system COMMAND...             runs a command in it, as root, with a clean environment
#   leave_debian_system              ends what was left running in it and unmounts it
#
# The caller calls leave_debian_system on every exit path (its EXIT trap).

# The URI of the Debian archive that this machine's own apt sources name for its release.
debian_mirror() {
    if [ -n "${DEBIAN_MIRROR:-}" ]; then
        echo "$DEBIAN_MIRROR"
        return
    fi
    local codename file uri
    codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        # deb822: one stanza a paragraph; the first whose Suites name the release itself.
        uri=$(awk -v release="$codename" '
            BEGIN { RS = ""; FS = "\n" }
            {
                uris = ""; hit = 0
                for (i = 1; i <= NF; i++) {
                    if ($i ~ /^URIs:/) { sub(/^URIs:[ \t]*/, "", $i); split($i, u, /[ \t]+/); uris = u[1] }
                    if ($i ~ /^Suites:/) { n = split($i, s, /[ \t]+/); for (j = 2; j <= n; j++) if (s[j] == release) hit = 1 }
                }
                if (hit && uris != "") { print uris; exit }
            }' "$file")
        if [ -n "$uri" ]; then
            echo "$uri"
            return
        fi
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        uri=$(sed -E 's/\[[^]]*\]//' "$file" |
            awk -v release="$codename" '$1 == "deb" && $3 == release { print $2; exit }')
        if [ -n "$uri" ]; then
            echo "$uri"
            return
        fi
    done
    say "No apt source for Debian $codename on this machine: set DEBIAN_MIRROR to an archive URI."
    exit 1
}

make_debian_base() {
    local folder=$1 suite=$2
    shift 2
    [ -d "$folder/base" ] && return 0
    local include=()
    if [ $# -gt 0 ]; then include=("--include=$(IFS=,; echo "$*")"); fi
    need_packages debootstrap
    local mirror
    mirror=$(debian_mirror)
    say "Making a minimal Debian $suite in $folder/base (debootstrap from $mirror) ..."
    mkdir -p "$folder"
    rm -rf "$folder/base.partial"
    if ! debootstrap --variant=minbase "${include[@]}" "$suite" "$folder/base.partial" "$mirror" \
        >"$folder/debootstrap.log" 2>&1; then
        tail -n 20 "$folder/debootstrap.log" >&2
        say "debootstrap failed; its whole log: $folder/debootstrap.log"
        exit 1
    fi
    # Complete only once renamed, so that an interrupted run is not taken for a base.
    mv "$folder/base.partial" "$folder/base"
}

debian_system=
debian_mounts=()
enter_debian_system() {
    local folder=$1
    debian_system=$(realpath -m "$folder/system")
    if mountpoint -q "$debian_system"; then umount -R "$debian_system"; fi  # left by a killed run
    rm -rf "$folder/changes" "$folder/work"
    mkdir -p "$folder/changes" "$folder/work" "$debian_system" "$folder/apt-archives/partial"
    mount -t overlay overlay \
        -o "lowerdir=$folder/base,upperdir=$folder/changes,workdir=$folder/work" "$debian_system"
    debian_mounts=("$debian_system")
    local what where type
    while read -r type what where; do
        mount "$type" "$what" "$debian_system$where"
        debian_mounts+=("$debian_system$where")
    done <<EOF
-tproc proc /proc
-tsysfs sysfs /sys
--bind /dev /dev
--bind /dev/pts /dev/pts
-ttmpfs tmpfs /dev/shm
--bind $folder/apt-archives /var/cache/apt/archives
EOF
    chmod 1777 "$debian_system/dev/shm"
    cp /etc/resolv.conf /etc/hosts "$debian_system/etc/"
}

in_system() {
    chroot "$debian_system" /usr/bin/env -i HOME=/root LANG=C.UTF-8 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"
}

leave_debian_system() {
    [ -n "$debian_system" ] || return 0
    local pass link pid
    for pass in TERM KILL; do
        for link in /proc/[0-9]*/root; do
            [ "$(readlink "$link" 2>/dev/null)" = "$debian_system" ] || continue
            pid=${link#/proc/}
            pid=${pid%/root}
            say "Ending process $pid, left in the system: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)"
            kill -s "$pass" "$pid" 2>/dev/null || true
        done
        sleep 0.3
    done
    local i
    for ((i = ${#debian_mounts[@]} - 1; i >= 0; i--)); do
        umount "${debian_mounts[i]}" 2>/dev/null || umount -l "${debian_mounts[i]}" || true
    done
    debian_mounts=()
    debian_system=
}
