# shellcheck shell=bash
# Shared by the scripts: where the project is, the Debian packages that each needs (installed
# in one go), configuring, building and testing with a preset, stopping what a script started
# on every exit path, and a private X server. Sourced, not run.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# The script, as a path from the project's folder (scripts/run, scripts/lib/with-x-server).
me=$(realpath -m "$0")
me=${me#"$root"/}
# The pipelines below, a step piped into what shows its progress, fail when the step fails.
set -o pipefail
# shellcheck source=progress.sh
source "$root/scripts/lib/progress.sh"

# The packages that the scripts need, in lists by purpose; packages_for puts together those
# of a command's whole run.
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
    # The default preset builds them too, so every command that builds it needs them.
    bench_packages=(libbenchmark-dev libxdamage-dev)
    # Running the benchmarks (scripts/bench): xtrace to count the X round trips before the
    # first frame, jq to read their JSON, and gnuplot to plot the frame's time.
    plot_packages=(xtrace jq gnuplot-nox)
    # Static analysis, the formatting check and the scripts' check, and reading the compile
    # commands.
    lint_packages=(clang-tidy cppcheck clang-format git shellcheck jq)
    # The Debian package's build, with po4a and groff's preconv for the translated manual
    # pages; CPack's .deb step (dpkg-shlibdeps from dpkg-dev, which CPack runs only where the
    # file utility is); and appstreamcli, whose version the metadata follows
    # (cmake/Packaging.cmake).
    deb_packages=(cmake g++ make pkg-config libglut-dev libglu1-mesa-dev libgl-dev libx11-dev
        po4a groff-base dpkg-dev file appstream)
    # The checks of what the Debian package holds.
    deb_check_packages=(lintian desktop-file-utils appstream groff-base man-db)
    # The Windows build (lib/windows_build.sh): the cross compiler and the source-package
    # tools; icoutils, which makes the .exe's icon and reads its resources back in the tests,
    # and xmllint, which reads its manifest there; Wine, and the Mesa and X libraries that wine
    # only recommends: without them it has no OpenGL.
    windows_packages=(cmake make g++-mingw-w64-x86-64-posix dpkg-dev icoutils libxml2-utils wine
        wine64 libgl1 libgl1-mesa-dri libxi6 libxinerama1 libxrandr2)
    # The Windows zip's checks: unpacking it, and starting its .exe on a private X server.
    zip_packages=(unzip xdotool xvfb xauth)
    # The package's icon, from the program's picture on a private X server.
    icon_packages=(imagemagick xdotool xvfb xauth)
    # The web page: Debian's Emscripten, and the browser that its tests drive.
    web_packages=(emscripten cmake make python3)
    browser_packages=(chromium)
    # Brand-new Debian systems to try things in (scripts/fresh-check, scripts/package --check).
    debootstrap_packages=(debootstrap git python3 util-linux)
}

# Every package of a command's whole run, from the lists named (build for build_packages ...),
# into $packages: the command installs them, or names them all in one line, before it starts.
packages_for() { # list...
    packages=()
    local list
    for list in "$@"; do
        local -n named="${list}_packages"
        packages+=("${named[@]}")
        unset -n named
    done
}

# The packages of the lists named, installed if missing, all in one go.
need_packages_for() { # list...
    packages_for "$@"
    need_packages "${packages[@]}"
}

# The script's usage: its opening comment, from the line after #! to the first line that is
# not a comment, without the comment marks; then, for each of the script's ways to run in
# $installs (a label, a colon and the lists' names, as "scripts/run:build bench"), the Debian
# packages that it installs when they are missing.
script_usage() {
    awk 'NR == 1 { next } !/^#/ { exit } { sub(/^# ?/, ""); print }' "$0"
    [ ${#installs[@]} -gt 0 ] || return 0
    echo
    echo "Installs what is missing of these Debian packages (as root, or through sudo):"
    local way
    for way in "${installs[@]}"; do
        # shellcheck disable=SC2086 # the lists' names, as words
        packages_for ${way#*:}
        echo "  ${way%%:*}:"
        printf '%s\n' "${packages[@]}" | awk '!seen[$0]++' | paste -s -d ' ' | fold -s -w 88 |
            sed 's/ *$//; s/^/      /'
    done
}
installs=()

# -h or --help among the script's own arguments (those before a "--"): its usage, and the end,
# with status 0, before anything is done.
answer_help() { # argument...
    local arg
    for arg in "$@"; do
        case $arg in
            --) return 0 ;;
            -h | --help) script_usage; exit 0 ;;
        esac
    done
}

# A command line that the script cannot take, as an option it does not know: why, then the
# usage, and the end, with status 2.
usage_error() { # why
    say "$me: $*"
    script_usage >&2
    exit 2
}

# Refuses any argument that CTest does not take as an option (its own ctest --help lists them),
# for the scripts that pass theirs on to CTest; a word that is not an option is taken for an
# option's value. Without CTest yet (on a new machine) need_packages checks them once it has
# installed it, before anything is built.
ctest_arguments_left=()
check_ctest_arguments() { # argument...
    if ! command -v ctest >/dev/null; then
        ctest_arguments_left=(-- "$@")
        return 0
    fi
    local known arg
    # The options at the start of each line of the help, as "-R <regex>, --tests-regex <regex>".
    known=" $(ctest --help | sed -n 's/^  \(-[^ =,\[]*\([ ,][^=]*\)\{0,1\}\).*$/\1/p' |
        grep -oE '(^|[ ,])-{1,2}[A-Za-z][-A-Za-z0-9.]*' | tr -d ' ,' | tr '\n' ' ')"
    for arg in "$@"; do
        [ "$arg" != -- ] || return 0
        case $arg in
            -*) ;;
            *) continue ;;
        esac
        # --option=value, the option alone, or one letter's option with its value joined (-j15).
        case $known in
            *" ${arg%%=*} "* | *" ${arg:0:2} "*) ;;
            *) usage_error "CTest takes no option $arg (ctest --help lists those it takes)" ;;
        esac
    done
}

# The arguments that check_ctest_arguments left for later, checked now that CTest is here.
check_ctest_arguments_left() {
    [ ${#ctest_arguments_left[@]} -gt 0 ] || return 0
    local left=("${ctest_arguments_left[@]:1}")
    ctest_arguments_left=()
    check_ctest_arguments "${left[@]}"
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
    if [ ${#missing[@]} -eq 0 ]; then
        check_ctest_arguments_left
        return 0
    fi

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
    check_ctest_arguments_left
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
    local screen_option=()
    [ -z "${XVFB_SCREEN:-}" ] || screen_option=(--screen "$XVFB_SCREEN")
    # shellcheck disable=SC2016 # the inner shell's variables
    exec {xserver_told}< <(exec "$root/scripts/lib/with-x-server" "${screen_option[@]}" -- \
        sh -c 'printf "%s\n%s\n" "$DISPLAY" "$XAUTHORITY" && exec sleep infinity' </dev/null)
    xserver_pid=$!
    # Two lines, the display and the authority file, each in one read with the whole time
    # allowed (short reads in a loop can lose the end of a line); the pipe's end, at once, if
    # the server could not start (its messages are above). with-x-server gives Xvfb 120 s, a
    # bound against a hang only, and then ends, closing the pipe: this read's bound is that and
    # a margin for with-x-server's own steps, so that only a hang of with-x-server itself meets it.
    local display='' authority='' seconds=$((120 + 30))
    if IFS= read -r -t "$seconds" display <&"$xserver_told"; then
        IFS= read -r -t "$seconds" authority <&"$xserver_told" || true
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
