#!/usr/bin/env bash
# dslg-history over a 1 GB history file made by history_gen, beside grep -c over the same
# file in the same run: the CSV and the report against `grep -c ''`, which like them must
# look at every line. Usage: bench/history_csv_vs_grep.sh [BUILD_DIR] [BYTES]
# BUILD_DIR defaults to build-bench (configured with -DDSLG_BENCH=ON and built when
# missing). The file is generated into /tmp and deleted afterwards. The CSV goes to
# /dev/null (grep would stop at the first line there; its count goes to a file); the rows
# are counted once through a pipe. Goal: both ratios within 2.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-bench}
bytes=${2:-1073741824}

if [ ! -x "$build/dslg-history" ] || [ ! -x "$build/history_gen" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDSLG_BENCH=ON >/dev/null
    cmake --build "$build" -j "$(nproc)" --target dslg-history history_gen >/dev/null
fi

history=$(mktemp /tmp/dslg_history.XXXXXX)
output=$(mktemp /tmp/dslg_output.XXXXXX)
trap 'rm -f "$history" "$output"' EXIT
"$build/history_gen" "$history" "$bytes"
cat "$history" >/dev/null  # every run reads from the page cache

# The fastest of three runs of the command, its standard output to $1.
best_of_three() {
    local out=$1 best=""
    shift
    for _ in 1 2 3; do
        local start end
        start=$(date +%s.%N)
        "$@" >"$out"
        end=$(date +%s.%N)
        best=$(awk -v b="$best" -v s="$start" -v e="$end" \
            'BEGIN { t = e - s; if (b == "" || t < b) b = t; printf "%.3f", b }')
    done
    echo "$best"
}

grep_seconds=$(best_of_three "$output" grep -c '' "$history")
lines=$(cat "$output")
csv_seconds=$(best_of_three /dev/null "$build/dslg-history" csv "$history")
report_seconds=$(best_of_three /dev/null "$build/dslg-history" report --by month "$history")
rows=$("$build/dslg-history" csv "$history" | wc -l)
peak_kb=$( { /usr/bin/time -f %M "$build/dslg-history" csv "$history" >/dev/null; } 2>&1 | tail -1)

echo "history file:  $(stat -c %s "$history") bytes, $lines lines"
echo "grep -c '':    ${grep_seconds} s"
echo "csv:           ${csv_seconds} s  ($((rows - 1)) rows, peak ${peak_kb} KB resident)"
echo "report:        ${report_seconds} s"
awk -v c="$csv_seconds" -v r="$report_seconds" -v g="$grep_seconds" 'BEGIN {
    printf "ratio csv:     %.2f (goal 2 or less)\n", c / g
    printf "ratio report:  %.2f (goal 2 or less)\n", r / g }'
