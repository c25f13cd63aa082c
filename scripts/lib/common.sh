# Shared by the scripts: where the project is, installing missing Debian packages, and a
# private X server. Sourced, not run.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build="$root/build"

# Packages to build the program and its tests.
build_packages=(cmake g++ make pkg-config freeglut3-dev libglu1-mesa-dev libgl-dev
    libx11-dev libxtst-dev libgtest-dev libgmock-dev)
# A private X server, for running without a display and for the tests.
xserver_packages=(xvfb xauth)
# The window managers that some tests run the program under, and the sources of the locales
# that the tests compile to start it in.
test_packages=(openbox icewm jwm twm locales)
# The benchmarks: Google Benchmark, and X's DAMAGE to see a window's first frame arrive.
bench_packages=(libbenchmark-dev libxdamage-dev)

say() { printf '%s\n' "$*" >&2; }

# Installs whichever of the given Debian packages are missing: as root directly, otherwise
# through sudo where it works; if neither, prints the line to run and fails.
need_packages() {
    command -v dpkg-query >/dev/null || return 0  # not Debian: trust the machine
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' ||
            missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
            sudo=(sudo)
        else
            say "Missing packages. Install them with:"
            say "  sudo apt-get install -y ${missing[*]}"
            exit 1
        fi
    fi
    say "Installing ${missing[*]} ..."
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq >/dev/null &&
        "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
            --no-install-recommends "${missing[@]}" >/dev/null ||
        { say "apt-get could not install ${missing[*]}"; exit 1; }
}

# Configures (once, or with new options) and builds into build/.
build_project() {
    need_packages "${build_packages[@]}"
    if [ ! -f "$build/CMakeCache.txt" ] || [ $# -gt 0 ]; then
        cmake -S "$root" -B "$build" "$@" >/dev/null
    fi
    cmake --build "$build" --parallel "$(nproc)" >/dev/null
}

# Starts Xvfb on a free display number and exports DISPLAY; stop_xserver ends it.
# The screen is larger than the window, so full-screen mode can be seen to change it.
start_xserver() {
    need_packages "${xserver_packages[@]}"
    local fifo
    fifo=$(mktemp -u) && mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp \
        3>"$fifo" >/dev/null 2>&1 &
    xserver_pid=$!
    local number
    if ! read -r -t 10 number <"$fifo"; then
        rm -f "$fifo"
        say "Xvfb did not start"
        exit 1
    fi
    rm -f "$fifo"
    export DISPLAY=":$number"
    trap stop_xserver EXIT
}

stop_xserver() {
    [ -n "${xserver_pid:-}" ] && kill "$xserver_pid" 2>/dev/null && wait "$xserver_pid" 2>/dev/null
    xserver_pid=
}

# What the sanitized program and tests read from the environment; the tests hand it on to
# the program they start. Findings end the process with status 1 and a report on stderr.
use_sanitizer_options() {
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:exitcode=1:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1"
    export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
}
