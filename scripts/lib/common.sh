# shellcheck shell=bash
# Shared by the scripts: where the project is, the Debian packages that each needs (installed
# in one go), configuring, building and testing with a preset, stopping what a script started
# on every exit path, and a private X server. Sourced, not run.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
me="scripts/${0##*/}"
# The pipelines below, a step piped into what shows its progress, fail when the step fails.
set -o pipefail
# shellcheck source=progress.sh
source "$root/scripts/lib/progress.sh"

# The packages that the scripts need, which they give to need_packages.
# shellcheck disable=SC2034
{
    # The program and its tests. The tests' support reads X's resource usage (XRes) and
    # presses keys through XTEST. po4a and groff's preconv make the translated manual pages.
    # appstreamcli tells the build which AppStream the system reads, for the metadata's form.
    build_packages=(cmake g++ make pkg-config libglut-dev libglu1-mesa-dev libgl-dev
        libx11-dev libxtst-dev libxres-dev libgtest-dev libgmock-dev po4a groff-base appstream)
    # A private X server, for running without a display (lib/with-x-server).
    xserver_packages=(xvfb)
    # The tests start X servers of their own, and window managers for some, and compile the
    # locales that they start the program in from the sources in the package locales. The
    # install tests read the installed translations with man and through GLib's and
    # AppStream's Python bindings.
    test_packages=(xvfb xauth openbox icewm jwm twm fluxbox awesome fvwm wmaker locales man-db
        python3-gi gir1.2-appstream-1.0)
    # Showing the program its keys and taking screenshots (scripts/run with no display).
    run_packages=(imagemagick xdotool)
    # The benchmarks: Google Benchmark, and X's DAMAGE to see a window's first frame arrive.
    bench_packages=(libbenchmark-dev libxdamage-dev)
    # Static analysis, the formatting check and the scripts' check.
    lint_packages=(clang-tidy cppcheck clang-format git shellcheck)
}

say() {
    progress_clear
    printf '%s\n' "$*" >&2
}

# Functions to call when the script ends, however it ends: the last one added runs first.
exit_handlers=()
at_exit() {
    exit_handlers=("$1" "${exit_handlers[@]}")
    trap run_exit_handlers EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
}
run_exit_handlers() {
    # shellcheck disable=SC2034 # for the handlers: whether the script is failing
    exit_status=$?
    progress_clear
    local handler
    for handler in "${exit_handlers[@]}"; do
        "$handler" || true
    done
}

# Whether this process has a terminal on which sudo can ask for a password.
has_terminal() { { : </dev/tty; } 2>/dev/null; }

# Installs whichever of the given Debian packages are missing, all in one go: as root
# directly, otherwise through sudo (which asks for the password on the terminal if it needs
# one). Where that cannot work, it stops with one line that names every missing package, a
# command to copy, however long. apt's own messages go to a log, shown if it fails; its
# progress shows meanwhile.
need_packages() {
    command -v dpkg-query >/dev/null || return 0 # not Debian: trust the machine
    local missing=() p
    for p in "$@"; do
        case " ${missing[*]} " in *" $p "*) continue ;; esac
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' ||
            missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null; then
            say "$me: missing Debian packages; as root, run: apt-get install ${missing[*]}"
            exit 1
        fi
        if ! sudo -n true 2>/dev/null && ! has_terminal; then
            say "$me: missing Debian packages; install them with: sudo apt-get install ${missing[*]}"
            exit 1
        fi
        sudo=(sudo)
    fi
    if [ ${#missing[@]} -gt 1 ]; then
        say "Installing these Debian packages and what they need (this takes a minute or two):"
    else
        say "Installing this Debian package and what it needs:"
    fi
    fold -s -w $((progress_columns - 2)) <<<"${missing[*]}" | sed 's/^/  /' >&2
    if [ ${#sudo[@]} -gt 0 ] && ! sudo -n true 2>/dev/null; then
        say "(sudo asks for your password)"
        sudo -v || { say "$me: sudo did not let the packages be installed"; exit 1; }
    fi
    local log started=$SECONDS count
    log=$(mktemp "${TMPDIR:-/tmp}/iluminacao-apt.XXXXXX")
    progress --now "Updating the package lists ..."
    apt_waiting "$log" "Updating the package lists" update >/dev/null || apt_failed "$log"
    progress --now "Installing ..."
    count=$(apt_waiting "$log" "Installing" install -y --no-install-recommends "${missing[@]}") ||
        apt_failed "$log"
    rm -f "$log"
    say "Installed in $((SECONDS - started)) s ($count packages)."
}

# How long apt-get may wait for another apt-get or dpkg to let go of apt's locks: one
# installing a desktop's worth of packages on a slow disk takes minutes.
apt_lock_seconds=600

# Runs apt-get with the arguments (through need_packages' sudo), its messages appended to the
# log, its progress shown under the title, and prints follow_apt's count. apt-get waits up to
# DPkg::Lock::Timeout for dpkg's locks, but takes the package lists' lock (update) and the
# download cache's at once or not at all: while another apt-get holds one of them, this one
# fails at once, and is then run again, once a second, up to the same time as dpkg's. Any
# other failure ends it.
apt_waiting() { # log title apt-get-argument...
    local log=$1 title=$2 attempt status count lock deadline=$((SECONDS + apt_lock_seconds))
    shift 2
    attempt=$(mktemp "${TMPDIR:-/tmp}/iluminacao-apt-attempt.XXXXXX")
    while true; do
        # apt's messages to the attempt's log, its status lines (APT::Status-Fd) to the
        # progress.
        status=0
        # shellcheck disable=SC2016 # the inner shell's variables
        count=$("${sudo[@]}" sh -c 'exec 3>&1 >"$1" 2>&1; shift; exec "$@"' apt "$attempt" \
            env DEBIAN_FRONTEND=noninteractive \
            apt-get -o DPkg::Lock::Timeout="$apt_lock_seconds" -o APT::Status-Fd=3 "$@" |
            follow_apt "$title") || status=$?
        cat "$attempt" >>"$log"
        # The lock named in apt's error, in whatever language it says it.
        lock=$(sed -n 's#^E: .*\(/var/lib/apt/lists/lock\|/var/cache/apt/archives/lock\).*#\1#p' \
            "$attempt" | head -n 1)
        if [ "$status" -eq 0 ] || [ -z "$lock" ] || [ "$SECONDS" -ge "$deadline" ]; then
            break
        fi
        progress --now "$title: waiting for another apt-get to let go of $lock ..."
        sleep 1
    done
    rm -f "$attempt"
    [ "$status" -eq 0 ] || return "$status"
    echo "$count"
}

# The end of a failed need_packages: the end of apt's messages, and where the rest are.
apt_failed() { # log
    tail -n 20 "$1" >&2
    say "$me: apt-get could not install the packages (its whole output: $1)"
    exit 1
}

# Where a path is, for messages: from the project's folder when it is inside.
shown_path() { echo "${1#"$root"/}"; }

# The value that a configure preset gives a cache variable, macros expanded, as
# `cmake --preset NAME -N` lists them (without configuring anything).
preset_variable() { # preset variable
    (cd "$root" && cmake --preset "$1" -N) |
        sed -n "s/^  $2\\(:[A-Z]*\\)\\{0,1\\}=\"\\(.*\\)\"\$/\\2/p"
}

# A build taken as it is, neither configured nor built again: ILUMINACAO_BUILT=PRESET=FOLDER.
# CI sets it once it has built the default preset, for the scripts that then read that build
# side by side: were each to configure it again, one would rewrite the files that another
# reads. Sets $build to the folder if the preset is the one named.
built_as_is() { # preset
    local given=${ILUMINACAO_BUILT:-}
    [ "${given%%=*}" = "$1" ] || return 1
    build=${given#*=}
    [ -f "$build/CMakeCache.txt" ] ||
        { say "$me: ILUMINACAO_BUILT names $build for the $1 preset, but no build is there"; exit 1; }
}

# Configures the preset's build folder, every time, so that the preset's settings hold
# whatever ran there before; sets $build to the folder, as CMake reports it. CMake's messages
# go to configure.log in it; its warnings show too. A build taken as it is (built_as_is) is
# left alone.
configure_preset() {
    local preset=$1
    ! built_as_is "$preset" || return 0
    (cd "$root" && cmake --list-presets) | grep -q "^ *\"$preset\"" || {
        say "$me: no preset \"$preset\" in CMakePresets.json (cmake --list-presets shows them)"
        exit 2
    }
    local log
    log=$(mktemp "${TMPDIR:-/tmp}/iluminacao-configure.XXXXXX")
    progress --now "Configuring the $preset preset ..."
    if ! (cd "$root" && cmake --preset "$preset") >"$log" 2>"$log.errors"; then
        cat "$log.errors" >>"$log"
        rm -f "$log.errors"
        progress_clear
        tail -n 30 "$log" >&2
        say "$me: CMake could not configure the $preset preset (its whole output: $log)"
        exit 1
    fi
    build=$(sed -n 's/^-- Build files have been written to: //p' "$log" | tail -n 1)
    [ -d "$build" ] || { say "$me: CMake named no build folder for the $preset preset"; exit 1; }
    if [ -s "$log.errors" ]; then
        say "CMake's warnings:"
        cat "$log.errors" >&2
        cat "$log.errors" >>"$log"
    fi
    rm -f "$log.errors"
    mv "$log" "$build/configure.log"
}

# Configures and builds the preset (its default targets, or those given). Compiler messages
# show; the progress shows as a percentage; the whole output goes to build.log. A build taken
# as it is (built_as_is) is only named.
build_preset() {
    local preset=$1
    shift
    if built_as_is "$preset"; then
        say "The $preset preset, as built in $(shown_path "$build")/."
        return
    fi
    configure_preset "$preset"
    local targets=() started=$SECONDS
    [ $# -eq 0 ] || targets=(--target "$@")
    : >"$build/build.log"
    progress --now "Building the $preset preset ..."
    (cd "$root" && cmake --build --preset "$preset" --parallel "$(nproc)" "${targets[@]}") 2>&1 |
        follow_build "$build/build.log" "Building the $preset preset" || {
        say "$me: the $preset build failed: its errors are above," \
            "its whole output in $(shown_path "$build")/build.log"
        exit 1
    }
    say "Built the $preset preset in $(shown_path "$build")/ ($((SECONDS - started)) s)."
}

# Runs the preset's tests (after build_preset), each test's own time limit holding and this
# one for a test that has none. CTest's whole output goes to a log in the build's Testing/;
# what shows is the progress, each failed test's whole output (its presets' outputOnFailure)
# and anything unexpected (follow_ctest), then how many passed, failed and were skipped in
# each group (CTest label), the failed tests' names, the log's path, and last the line "N
# passed, N failed" (", N skipped" when some were), which CI reads. Fails if any test fails
# or CTest does. With CTest's own listing or verbose options, CTest's output alone.
test_preset() { # preset [CTest arguments...]
    local preset=$1
    shift
    local ctest=(ctest --preset "$preset" --parallel "$(nproc)" --timeout 120)
    local arg
    for arg in "$@"; do
        case $arg in
            -N | --show-only* | -V | -VV | --verbose | --extra-verbose | --debug)
                (cd "$root" && "${ctest[@]}" "$@")
                return
                ;;
        esac
    done
    # One name a test preset: scripts/windows runs its own in the same build.
    local testing="$build/Testing" status=0
    local log="$testing/$preset-ctest.log" listing="$testing/$preset-listing.log"
    local results="$testing/$preset-results.tsv"
    mkdir -p "$testing"
    # Each test's labels, from CTest's own listing ("Labels: ..." before each test's name).
    (cd "$root" && ctest --preset "$preset" -N -V) >"$listing"
    (cd "$root" && "${ctest[@]}" "$@") 2>&1 | follow_ctest "$log" "$results" || status=$?
    awk -v shown="$(shown_path "$log")" -f "$root/scripts/lib/test_report.awk" "$listing" \
        "$results" "$log" || status=1
    return "$status"
}

# Stops a process that the script started: asks it to end, then makes it.
stop_process() {
    local pid=$1 tenths
    kill "$pid" 2>/dev/null || return 0
    for ((tenths = 0; tenths < 50; tenths++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

# Starts a private X server (lib/with-x-server) for the rest of the script, with a screen of
# XVFB_SCREEN (WIDTHxHEIGHTxDEPTH) if set, and exports DISPLAY and XAUTHORITY for it: only
# clients that have its random cookie may connect. Stopped when the script ends.
start_xserver() {
    at_exit stop_xserver
    # The server is held by a command that tells where it is, on a pipe read here, then waits
    # to be ended (with-x-server itself is the process substitution, through exec).
    local screen=()
    [ -z "${XVFB_SCREEN:-}" ] || screen=(--screen "$XVFB_SCREEN")
    # shellcheck disable=SC2016 # the inner shell's variables
    exec {xserver_told}< <(exec "$root/scripts/lib/with-x-server" "${screen[@]}" -- \
        sh -c 'printf "%s\n%s\n" "$DISPLAY" "$XAUTHORITY" && exec sleep infinity' </dev/null)
    xserver_pid=$!
    # Two lines, the display and the authority file, each in one read with the whole time
    # allowed (short reads in a loop can lose the end of a line); the pipe's end, at once, if
    # the server could not start (its messages are above).
    local display='' authority=''
    if IFS= read -r -t 30 display <&"$xserver_told"; then
        IFS= read -r -t 5 authority <&"$xserver_told" || true
    fi
    exec {xserver_told}<&-
    if [ -z "$display" ] || [ -z "$authority" ]; then
        say "$me: no private X server (its messages, if any, are above)"
        exit 1
    fi
    export DISPLAY=$display XAUTHORITY=$authority
}

stop_xserver() {
    if [ -n "${xserver_pid:-}" ]; then
        stop_process "$xserver_pid"
        xserver_pid=
    fi
}
