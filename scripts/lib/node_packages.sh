# shellcheck shell=bash disable=SC2154 # root is common.sh's
# Shared by scripts/web and scripts/lint, after common.sh: Node.js and npm, and the npm packages
# that tests/web/package-lock.json pins (the web tests' puppeteer-core and axe-core, and ESLint),
# installed into tests/web/node_modules/ when the lock file is newer. Sourced, not run.

web_tests="$root/tests/web"

# Every package of the lists named (common.sh's packages_for), and Node.js and npm where none is
# on the PATH, in one go: Debian's emscripten brings Debian's nodejs; a Node.js installed
# otherwise serves as well.
need_packages_with_node() { # list...
    packages_for "$@"
    command -v node >/dev/null || packages+=(nodejs)
    command -v npm >/dev/null || packages+=(npm)
    need_packages "${packages[@]}"
}

# puppeteer-core drives the machine's Chromium, so it downloads no browser of its own. One
# install at a time (scripts/lint and scripts/web --test side by side, as in CI, would each
# empty node_modules/ under the other): the lock is on the lock file, and the second finds the
# packages there once it has it.
need_node_packages() {
    local stamp="$web_tests/node_modules/.package-lock.json" lock
    exec {lock}<"$web_tests/package-lock.json"
    flock "$lock"
    if [ ! -f "$stamp" ] || [ "$web_tests/package-lock.json" -nt "$stamp" ]; then
        (cd "$web_tests" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error) >&2 ||
            { say "npm could not install the packages of tests/web/package.json"; exit 1; }
    fi
    exec {lock}<&-
}
