# Shared by the scripts: where the project is, the Debian packages that each needs (installed
# in one go), building with a preset, stopping what a script started on every exit path, and
# a private X server. Sourced, not run.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
me="scripts/${0##*/}"

# The program and its tests. The tests' support reads X's resource usage (XRes) and presses
# keys through XTEST.
build_packages=(cmake g++ make pkg-config libglut-dev libglu1-mesa-dev libgl-dev
    libx11-dev libxtst-dev libxres-dev libgtest-dev libgmock-dev)
# A private X server, for running without a display.
xserver_packages=(xvfb xauth)
# The tests start X servers of their own, and window managers for some, and compile the locales
# that they start the program in from the sources in the package locales.
test_packages=(xvfb xauth openbox icewm jwm twm fluxbox awesome fvwm wmaker locales)
# Showing the program its keys and taking screenshots (scripts/run with no display).
run_packages=(imagemagick xdotool)
# The benchmarks: Google Benchmark, and X's DAMAGE to see a window's first frame arrive.
bench_packages=(libbenchmark-dev libxdamage-dev)
# Static analysis and the formatting check.
lint_packages=(clang-tidy cppcheck clang-format git)

say() { printf '%s\n' "$*" >&2; }

# Functions to call when the script ends, however it ends: the last one added runs first.
exit_handlers=()
at_exit() {
    exit_handlers=("$1" "${exit_handlers[@]}")
    trap run_exit_handlers EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
}
run_exit_handlers() {
    exit_status=$?  # for the handlers: whether the script is failing
    local handler
    for handler in "${exit_handlers[@]}"; do
        "$handler" || true
    done
}

# Whether this process has a terminal on which sudo can ask for a password.
has_terminal() { { : </dev/tty; } 2>/dev/null; }

# Installs whichever of the given Debian packages are missing, all in one go: as root
# directly, otherwise through sudo (which asks for the password on the terminal if it needs
# one). Where that cannot work, it stops with one line that names every missing package.
need_packages() {
    command -v dpkg-query >/dev/null || return 0  # not Debian: trust the machine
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
    say "Installing ${missing[*]} ..."
    [ ${#sudo[@]} -eq 0 ] || sudo -n true 2>/dev/null || say "(sudo asks for your password)"
    local log
    log=$(mktemp "${TMPDIR:-/tmp}/iluminacao-apt.XXXXXX")
    local apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
    if ! { "${apt[@]}" update && "${apt[@]}" install -y --no-install-recommends "${missing[@]}"; } \
        >"$log" 2>&1; then
        tail -n 20 "$log" >&2
        say "$me: apt-get could not install ${missing[*]} (its whole output: $log)"
        exit 1
    fi
    rm -f "$log"
}

# The build folder of each preset in CMakePresets.json.
preset_folder() {
    case $1 in
        default) echo "$root/build" ;;
        *) echo "$root/build-$1" ;;
    esac
}

# Configures the preset's build folder, every time, so that the preset's settings hold
# whatever ran there before; sets $build to it. CMake's messages go to configure.log.
configure_preset() {
    local preset=$1
    (cd "$root" && cmake --list-presets) | grep -q "^ *\"$preset\"" ||
        { say "$me: no preset \"$preset\" in CMakePresets.json (cmake --list-presets shows them)"; exit 2; }
    build=$(preset_folder "$preset")
    mkdir -p "$build"
    (cd "$root" && cmake --preset "$preset") >"$build/configure.log" ||
        { say "$me: CMake could not configure the $preset preset (see $build/configure.log)"; exit 1; }
}

# Configures and builds the preset (its default targets, or those given). Compiler messages
# show; the progress goes to build.log.
build_preset() {
    local preset=$1
    shift
    configure_preset "$preset"
    local targets=()
    [ $# -eq 0 ] || targets=(--target "$@")
    (cd "$root" && cmake --build --preset "$preset" --parallel "$(nproc)" "${targets[@]}") \
        >"$build/build.log" || { say "$me: the $preset build failed (see above)"; exit 1; }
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

# Starts Xvfb on a free display number and exports DISPLAY and XAUTHORITY: only clients that
# have its random cookie may connect. Stopped when the script ends. The screen is larger than
# the window, so full-screen mode can be seen to change it.
start_xserver() {
    xserver_folder=$(mktemp -d "${TMPDIR:-/tmp}/iluminacao-xserver.XXXXXX")
    at_exit stop_xserver
    local cookie
    cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    # The server takes every cookie in its file, whatever display it is filed under.
    : >"$xserver_folder/server-cookie"
    xauth -q -f "$xserver_folder/server-cookie" add :0 MIT-MAGIC-COOKIE-1 "$cookie"
    mkfifo "$xserver_folder/display"
    Xvfb -displayfd 3 -auth "$xserver_folder/server-cookie" -nolisten tcp \
        -screen 0 "${XVFB_SCREEN:-1280x1024x24}" \
        3>"$xserver_folder/display" >"$xserver_folder/Xvfb.log" 2>&1 &
    xserver_pid=$!
    local number
    if ! read -r -t 10 number <"$xserver_folder/display"; then
        cat "$xserver_folder/Xvfb.log" >&2
        say "$me: Xvfb did not start (its messages are above)"
        exit 1
    fi
    export XAUTHORITY="$xserver_folder/Xauthority"
    : >"$XAUTHORITY"
    xauth -q -f "$XAUTHORITY" add ":$number" MIT-MAGIC-COOKIE-1 "$cookie"
    export DISPLAY=":$number"
}

stop_xserver() {
    if [ "${exit_status:-0}" -ne 0 ] && [ -s "${xserver_folder:-}/Xvfb.log" ]; then
        say "Xvfb's messages:"
        cat "$xserver_folder/Xvfb.log" >&2
    fi
    if [ -n "${xserver_pid:-}" ]; then
        stop_process "$xserver_pid"
        xserver_pid=
    fi
    if [ -n "${xserver_folder:-}" ]; then
        rm -rf "$xserver_folder"
        xserver_folder=
    fi
}
