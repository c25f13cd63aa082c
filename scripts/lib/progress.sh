# shellcheck shell=bash
# Progress of long steps, for the scripts: on a terminal, one line redrawn in place; in a log
# or on CI, which have none, plain lines, at most one every few seconds, so that the log shows
# the work going on without a line per step. Then the readers that turn CMake's build
# output, CTest's and apt's status lines into such progress. Sourced by common.sh, not run.

progress_seconds=15  # off a terminal, the time between two progress lines
progress_columns=100 # no line longer, whatever the terminal's width
progress_shown=      # on a terminal: a progress line is on the screen, not yet ended
progress_printed=-1000
progress_width=

# Whether progress can be redrawn in place: the messages go to a terminal that moves the
# cursor.
progress_on_terminal() { [ -t 2 ] && [ "${TERM:-dumb}" != dumb ]; }

# Shows TEXT as the progress: on a terminal at once, in place of the last; otherwise as a line
# of its own if the last was printed long enough ago, or at once with --now (a new step).
progress() {
    local now=
    if [ "$1" = --now ]; then
        now=1
        shift
    fi
    local text=$1
    if progress_on_terminal; then
        if [ -z "$progress_width" ]; then
            local size
            size=$(stty size <&2 2>/dev/null) || size=
            # One column short of the terminal's width: a line that fills it would wrap.
            progress_width=${size#* }
            [[ $progress_width =~ ^[0-9]+$ ]] && [ "$progress_width" -gt 1 ] || progress_width=81
            progress_width=$((progress_width - 1))
            [ "$progress_width" -le "$progress_columns" ] || progress_width=$progress_columns
        fi
        printf '\r\033[K%s' "${text:0:progress_width}" >&2
        progress_shown=1
    elif [ -n "$now" ] || [ $((SECONDS - progress_printed)) -ge "$progress_seconds" ]; then
        printf '%s\n' "${text:0:progress_columns}" >&2
        progress_printed=$SECONDS
    fi
}

# Takes the progress line off the terminal, so that what comes next starts on a clean line.
progress_clear() {
    if [ -n "$progress_shown" ]; then
        printf '\r\033[K' >&2
        progress_shown=
    fi
}

# Reads `cmake --build`'s output (standard output and errors together) and keeps all of it in
# the log given. Make's percentage (or Ninja's count) becomes the progress, "TITLE: NN%", the
# highest yet: make's parallel jobs each print their own, a little behind one another. Any
# other line (a compiler's warning or error, the build tool's failure) is shown as it is.
follow_build() { # log title
    local log=$1 title=$2 line percent=0
    exec {build_log}>>"$log"
    while IFS= read -r line || [ -n "$line" ]; do
        printf '%s\n' "$line" >&"$build_log"
        if [[ $line =~ ^\[\ *([0-9]+)%\] ]]; then
            [ "${BASH_REMATCH[1]}" -le "$percent" ] || percent=${BASH_REMATCH[1]}
            progress "$title: $percent%"
        elif [[ $line =~ ^\[([0-9]+)/([0-9]+)\]\  ]]; then
            progress "$title: $((100 * BASH_REMATCH[1] / BASH_REMATCH[2]))%"
        elif [[ $line != "Consolidate compiler generated dependencies of target "* ]]; then
            progress_clear
            printf '%s\n' "$line" >&2
        fi
    done
    exec {build_log}>&-
    progress_clear
}

# Reads CTest's output (standard output and errors together) and keeps all of it in the log
# given. Each test's result line goes to the results file as NAME<TAB>RESULT, RESULT as CTest
# words it ("Passed", "***Timeout" ...), and becomes the progress, "Tests: 57 of 144 run, 1
# failed (12 s)". A failed test's result line shows, its padding dropped, with the whole
# output that CTest prints after it (the presets' outputOnFailure); so does any other line
# but the header, the "Start" lines and the summary at the end, which the report replaces (a
# CTest error, an executable not found). Prints nothing else: a passing run fits a screen.
follow_ctest() { # log results
    local log=$1 results=$2 line started=$SECONDS done=0 failed=0 skipped=0 text
    local failing='' summary=''
    local result='^ *([0-9]+)/([0-9]+) Test +(#[0-9]+): (.+[^ .]) *\.+ *(.*[^ ]) +([0-9.]+) sec$'
    : >"$results"
    exec {ctest_log}>"$log"
    progress --now "Running the tests ..."
    while IFS= read -r line || [ -n "$line" ]; do
        printf '%s\n' "$line" >&"$ctest_log"
        if [ -n "$summary" ]; then
            continue
        elif [[ $line =~ ^[0-9]+%\ tests\ passed ]]; then
            summary=1
        elif [[ $line =~ ^\ +Start\ +[0-9]+:\  ]]; then
            failing=
        elif [[ $line =~ $result ]]; then
            printf '%s\t%s\n' "${BASH_REMATCH[4]}" "${BASH_REMATCH[5]}" >>"$results"
            done=$((done + 1))
            failing=
            case ${BASH_REMATCH[5]} in
                Passed) ;;
                *Skipped* | *Disabled*) skipped=$((skipped + 1)) ;;
                *)
                    failed=$((failed + 1))
                    failing=1
                    progress_clear
                    printf '\n%s/%s Test %s: %s ... %s %s sec\n' "${BASH_REMATCH[@]:1:6}"
                    ;;
            esac
            text="Tests: $done of ${BASH_REMATCH[2]} run, $failed failed"
            [ "$skipped" -eq 0 ] || text+=", $skipped skipped"
            progress "$text ($((SECONDS - started)) s)"
        elif [ -n "$failing" ] || { [ -n "$line" ] && [[ $line != "Test project "* ]]; }; then
            progress_clear
            printf '%s\n' "$line"
        fi
    done
    exec {ctest_log}>&-
    progress_clear
}

# Reads apt's status lines (APT::Status-Fd): the download's and dpkg's percentages become the
# progress, "TITLE: downloading NN%" then "TITLE: NN% (Unpacking libfoo (amd64))". Prints
# the number of packages that dpkg set up, at the end.
follow_apt() { # title
    local title=$1 line kind percent text installed=0
    while IFS= read -r line || [ -n "$line" ]; do
        IFS=: read -r kind _ percent text <<<"$line"
        percent=${percent%%.*}
        case $kind in
            dlstatus) progress "$title: downloading $percent%" ;;
            pmstatus)
                progress "$title: $percent% ($text)"
                [[ $text != Installed\ * ]] || installed=$((installed + 1))
                ;;
        esac
    done
    progress_clear
    echo "$installed"
}
