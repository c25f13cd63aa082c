# The end of a test run, as scripts/test prints it: each failed test with its whole output,
# then how many passed, failed and were skipped in each group (CTest label), the time and
# where the whole log is, and last the line "N passed, N failed" (", N skipped" if any),
# which CI reads. Exits with status 1 if any test failed.
#
#   awk -f test_report.awk -v seconds=S -v whole_log=PATH labels.tsv results.tsv results.xml
#
# labels.tsv: LABEL<TAB>NAME lines (test_labels.cmake); results.tsv: NAME<TAB>RESULT lines,
# CTest's word for how each test ended ("***Timeout"), from its progress; results.xml: the
# results as CTest writes them with --output-junit, each test's output in them.

BEGIN {
    FS = "\t"
    width = 100
}

FNR == 1 { file++ }

file == 1 {
    if (!($1 in group_seen)) {
        group_seen[$1] = 1
        groups[++group_count] = $1
    }
    if ($2 in labels) labels[$2] = labels[$2] SUBSEP $1
    else labels[$2] = $1
    next
}

file == 2 {
    result[$1] = $2
    sub(/^\*\*\*/, "", result[$1])
    next
}

# CTest's XML: one <testcase ...> line a test, then <failure/> or <skipped/>, then the output
# between <system-out> and </system-out>, over many lines. The output's own "<" are escaped,
# so any "<" there is markup.
/<testcase / {
    name = unescape(attribute($0, "name"))
    time = attribute($0, "time") + 0
    status = attribute($0, "status")
    message = ""
    output = ""
    next
}
/<failure |<skipped / {
    message = unescape(attribute($0, "message"))
    next
}
/<system-out>/ {
    text = $0
    sub(/^.*<system-out>/, "", text)
    in_output = 1
}
in_output {
    if (!/<system-out>/) text = $0
    if (text ~ /<\/system-out>/) {
        sub(/<\/system-out>.*$/, "", text)
        in_output = 0
    }
    output = output unescape(text) (in_output ? "\n" : "")
    next
}
/<\/testcase>/ { ended() }

function attribute(line, key,    start) {
    if (!match(line, " " key "=\"[^\"]*\"")) return ""
    return substr(line, RSTART + length(key) + 3, RLENGTH - length(key) - 4)
}

function unescape(s) {
    gsub(/&lt;/, "<", s)
    gsub(/&gt;/, ">", s)
    gsub(/&quot;/, "\"", s)
    gsub(/&apos;/, "'", s)
    gsub(/&amp;/, "\\&", s)
    return s
}

# A test's outcome: skipped if CTest skipped it as asked (its skip code or skip pattern, or
# disabled); failed if it failed or could not run (a set-up that it needs failed).
function ended(    outcome, test_groups, count, i) {
    if (status == "run") outcome = "passed"
    else if (status == "disabled" || (status == "notrun" && message ~ /^SKIP_/)) outcome = "skipped"
    else outcome = "failed"
    total[outcome]++
    count = split((name in labels) ? labels[name] : "-", test_groups, SUBSEP)
    for (i = 1; i <= count; i++) {
        by_group[test_groups[i], outcome]++
        if (!(test_groups[i] in group_seen)) {
            group_seen[test_groups[i]] = 1
            groups[++group_count] = test_groups[i]
        }
    }
    if (outcome == "failed") {
        failures++
        failed_name[failures] = name
        failed_how[failures] = sprintf("%sin %s, after %.1f s", how(name, status, message), \
            joined(test_groups, count), time)
        failed_output[failures] = output
    } else if (outcome == "skipped") {
        skipped_name[++skips] = name
    }
}

# How a test failed, when it did not simply fail: "Timeout, ", "Exception: SegFault, ".
function how(name, status, message) {
    if (name in result && result[name] != "Failed") return result[name] ", "
    if (status == "notrun" && message != "") return "not run: " message ", "
    return ""
}

function joined(list, count,    s, i) {
    s = list[1]
    for (i = 2; i <= count; i++) s = s ", " list[i]
    return s == "-" ? "no group" : "group " s
}

# Test names as CTest shows them end in the parameter's name again: "/Tall  # GetParam() =
# Tall".
function short(name) {
    sub(/  # GetParam\(\) = .*$/, "", name)
    return name
}

END {
    for (i = 1; i <= failures; i++) {
        printf "\n%s\n", fit("---- FAILED: " short(failed_name[i]), "----   ")
        if (failed_output[i] == "") {
            printf "---- %s, with no output\n", failed_how[i]
            continue
        }
        printf "---- %s; its output:\n", failed_how[i]
        printf "%s", failed_output[i]
        if (failed_output[i] !~ /\n$/) printf "\n"
    }

    name_width = 6
    for (i = 1; i <= group_count; i++)
        if (length(groups[i]) > name_width) name_width = length(groups[i])
    printf "\nTests by group:\n"
    for (i = 1; i <= group_count; i++) {
        group = groups[i]
        if (!((group, "passed") in by_group) && !((group, "failed") in by_group) &&
            !((group, "skipped") in by_group)) continue
        line = sprintf("  %-" name_width "s %4d passed", group == "-" ? "(none)" : group,
            by_group[group, "passed"])
        if (by_group[group, "failed"] > 0)
            line = line sprintf(", %d FAILED", by_group[group, "failed"])
        if (by_group[group, "skipped"] > 0)
            line = line sprintf(", %d skipped", by_group[group, "skipped"])
        print line
    }
    for (i = 1; i <= skips; i++) print fit("  skipped: " short(skipped_name[i]), "      ")
    minutes = int(seconds / 60)
    took = minutes > 0 ? sprintf("%d min %d s", minutes, seconds % 60) : seconds " s"
    line = "Took " took "; every test's whole output: " whole_log
    if (length(line) <= width) print line
    else printf "Took %s; every test's whole output:\n  %s\n", took, whole_log

    line = sprintf("%d passed, %d failed", total["passed"], total["failed"])
    if (total["skipped"] > 0) line = line sprintf(", %d skipped", total["skipped"])
    print line
    exit (failures > 0)
}

# A line that the page is too narrow for, broken into lines that fit, after a ".", "/" or
# space near the end where there is one; the lines after the first indented.
function fit(line, indent,    out, cut, i, c) {
    out = ""
    while (length(line) > width) {
        cut = width
        for (i = width; i > width / 2; i--) {
            c = substr(line, i, 1)
            if (c == "." || c == "/" || c == " ") {
                cut = i
                break
            }
        }
        out = out substr(line, 1, cut) "\n"
        line = indent substr(line, cut + 1)
    }
    return out line
}
