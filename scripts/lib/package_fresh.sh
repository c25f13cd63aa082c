# shellcheck shell=bash disable=SC2154 # root, me, build ...: the other libraries' variables
# The Debian package on a brand-new minimal Debian (scripts/package --check SUITE): built and
# checked there by scripts/package, from a clone of the current commit, as on a machine that
# has never seen the project (it installs what it needs itself), with that release's compiler,
# lintian and appstreamcli; then installed, started and removed in another brand-new system
# (lib/package_install.sh). The base system is made once under build-check/SUITE/ and kept.
# Sourced after lib/common.sh, lib/package_checks.sh, lib/debian_system.sh and
# lib/package_install.sh.

package_in_fresh_system() { # suite
    local suite=$1
    [ "$(id -u)" -eq 0 ] || { say "$me --check needs root (debootstrap, chroot)"; exit 1; }
    local folder="$root/build-check/$suite"
    mkdir -p "$folder"
    # One run at a time in the folder: a second would unmount the first's system.
    exec {lock}>"$folder/lock"
    flock --nonblock "$lock" || { say "$me: another run is using $folder; wait for it to end."; exit 1; }
    make_debian_base "$folder" "$suite"
    at_exit leave_debian_system
    local logs="$folder/logs"
    rm -rf "$logs"
    mkdir -p "$logs"

    local commit
    commit=$(git -C "$root" rev-parse --short HEAD)
    if [ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ]; then
        say "($me --check builds the commit $commit: the changes not committed are not in it.)"
    fi
    echo "== [$suite] scripts/package in a brand-new $suite system, from a clone of $commit"
    enter_debian_system "$folder"
    git clone --quiet "$root" "$debian_system/root/iluminacao"
    local started=$SECONDS status
    { in_system bash -c 'cd /root/iluminacao && exec scripts/package' </dev/null 2>&1 ||
        echo "$?" >"$logs/package.status"; } | tee "$logs/package.log"
    status=$(cat "$logs/package.status" 2>/dev/null || echo 0)
    echo "[$suite] scripts/package: status $status, $((SECONDS - started)) s (log: ${logs#"$root"/}/package.log)"
    local built
    built=$(find "$debian_system/root/iluminacao/build-package" -maxdepth 1 -name 'iluminacao_*.deb')
    rm -f "$folder"/iluminacao_*.deb
    [ -z "$built" ] || cp "$built" "$folder/"
    leave_debian_system
    if [ "$status" -ne 0 ] || [ -z "$built" ]; then
        check_failed "[$suite] scripts/package in the brand-new system"
        report_fresh_check "$suite"
    fi

    local deb
    deb="$folder/$(basename "$built")"
    echo "== [$suite] $(basename "$deb") in another brand-new $suite system"
    started=$SECONDS
    try_installed_package "$folder" "$deb" "$suite"
    echo "[$suite] installed, started and removed in $((SECONDS - started)) s"
    report_fresh_check "$suite"
}

report_fresh_check() { # suite
    if [ "$check_failures" -ne 0 ]; then
        say "$me: the check on $1 failed (above)."
        exit 1
    fi
    echo "On $1 the package builds and passes its checks, installs, starts from its menu entry," \
        "ends with Esc and removes cleanly."
    exit 0
}
