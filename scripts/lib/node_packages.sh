# shellcheck shell=bash disable=SC2154 # root is common.sh's
# Shared by scripts/web and scripts/lint, after common.sh: Node.js and npm, and the npm packages
# that tests/web/package-lock.json pins (the web tests' puppeteer-core and axe-core, and ESLint),
# installed into tests/web/node_modules/ when the lock file is newer. Sourced, not run.

web_tests="$root/tests/web"

need_node() {
    # Debian's emscripten brings Debian's nodejs; a Node.js installed otherwise serves as well.
    command -v node >/dev/null || need_packages nodejs
    command -v npm >/dev/null || need_packages npm
}

# puppeteer-core drives the machine's Chromium, so it downloads no browser of its own.
need_node_packages() {
    need_node
    local stamp="$web_tests/node_modules/.package-lock.json"
    if [ ! -f "$stamp" ] || [ "$web_tests/package-lock.json" -nt "$stamp" ]; then
        (cd "$web_tests" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error) >&2 ||
            { say "npm could not install the packages of tests/web/package.json"; exit 1; }
    fi
}
