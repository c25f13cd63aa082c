# The end of a test run, as scripts/test prints it: how many tests passed, failed and were
# skipped in each group (CTest label), the failed tests' names, where CTest's whole output is
# and how long the tests took, then the line "N passed, N failed" (", N skipped" when some
# were), which CI reads, last. Exits with status 1 if any failed, or none ran.
#
#   awk -v shown=PATH -f test_report.awk listing.log results.tsv ctest.log
#
# listing.log: `ctest -N -V`, whose "Labels: ..." line comes before each labelled test's
# "  Test #N: NAME" line; results.tsv: NAME<TAB>RESULT lines, CTest's word for how each test
# ended ("Passed", "***Skipped", "***Timeout" ...), from its output; ctest.log: that output,
# for its "Total Test time" line, shown as PATH.

FNR == 1 { file = FILENAME == ARGV[1] ? 1 : FILENAME == ARGV[2] ? 2 : 3 }

file == 1 && /^Labels: / {
    labels = substr($0, 9)
    next
}
file == 1 && match($0, /^  Test +#[0-9]+: /) {
    name = substr($0, RLENGTH + 1)
    count = split(labels == "" ? "-" : labels, list, " ")
    for (i = 1; i <= count; i++) {
        if (!(list[i] in seen)) {
            seen[list[i]] = 1
            groups[++group_count] = list[i]
        }
        of[name] = (name in of) ? of[name] SUBSEP list[i] : list[i]
    }
    labels = ""
    next
}

file == 2 {
    split($0, field, "\t")
    result = field[2]
    outcome = result == "Passed" ? "passed" : result ~ /Skipped|Disabled/ ? "skipped" : "failed"
    total[outcome]++
    if (outcome == "failed") failures[total["failed"]] = field[1] " (" result ")"
    count = split((field[1] in of) ? of[field[1]] : "-", list, SUBSEP)
    for (i = 1; i <= count; i++) by_group[list[i], outcome]++
    if (!("-" in seen) && !(field[1] in of)) {
        seen["-"] = 1
        groups[++group_count] = "-"
    }
}

file == 3 && /^Total Test time \(real\) = / {
    took = $6 " s"
}

END {
    width = 6
    for (i = 1; i <= group_count; i++) if (length(groups[i]) > width) width = length(groups[i])
    if (total["passed"] + total["failed"] + total["skipped"] > 0) printf "\nTests by group:\n"
    for (i = 1; i <= group_count; i++) {
        group = groups[i]
        if (by_group[group, "passed"] + by_group[group, "failed"] + by_group[group, "skipped"] == 0)
            continue
        line = sprintf("  %-" width "s %4d passed", group == "-" ? "(none)" : group,
            by_group[group, "passed"])
        if (by_group[group, "failed"] > 0) line = line sprintf(", %d FAILED", by_group[group, "failed"])
        if (by_group[group, "skipped"] > 0) line = line sprintf(", %d skipped", by_group[group, "skipped"])
        print line
    }
    if (total["failed"] > 0) {
        printf "Failed:\n"
        for (i = 1; i <= total["failed"]; i++) print "  " failures[i]
    }
    if (total["passed"] + total["failed"] + total["skipped"] == 0) print "CTest ran no tests."
    print "CTest's whole output: " shown (took == "" ? "" : " (the tests took " took ")")
    line = sprintf("%d passed, %d failed", total["passed"], total["failed"])
    if (total["skipped"] > 0) line = line sprintf(", %d skipped", total["skipped"])
    print line
    exit (total["failed"] > 0 || total["passed"] + total["failed"] + total["skipped"] == 0)
}
