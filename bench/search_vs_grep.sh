#!/usr/bin/env bash
# Word search over a 1 GB history file made by history_gen, against grep -F -c on the same
# file in the same run, and the same search with its progress shown (busy box, clock, frames).
# Usage: bench/search_vs_grep.sh [BUILD_DIR] [WORD] [BYTES]
# BUILD_DIR must be configured with -DDSLG_BENCH=ON (default: build-bench, made when missing).
# The file is generated into /tmp and deleted afterwards. Target: ratio within 1.5.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-bench}
word=${2:-2000370}
bytes=${3:-1073741824}

if [ ! -x "$build/history_search_bench" ] || [ ! -x "$build/history_gen" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDSLG_BENCH=ON >/dev/null
    cmake --build "$build" -j "$(nproc)" --target history_search_bench history_gen >/dev/null
fi

history=$(mktemp /tmp/dslg_history.XXXXXX)
output=$(mktemp /tmp/dslg_output.XXXXXX)
trap 'rm -f "$history" "$history.result" "$output"' EXIT
"$build/history_gen" "$history" "$bytes"
cat "$history" >/dev/null  # both runs read from the page cache

best_of_three() {
    local best=""
    for _ in 1 2 3; do
        local start end
        start=$(date +%s.%N)
        "$@" >"$output"  # not /dev/null: grep stops at the first match when it sees that
        end=$(date +%s.%N)
        best=$(awk -v b="$best" -v s="$start" -v e="$end" \
            'BEGIN { t = e - s; if (b == "" || t < b) b = t; printf "%.3f", b }')
    done
    echo "$best"
}

grep_seconds=$(best_of_three grep -F -c -- "$word" "$history")
grep_count=$(grep -F -c -- "$word" "$history" || true)

search_out=$(DSLG_HISTORY_FILE="$history" DSLG_SEARCH_WORD="$word" \
    "$build/history_search_bench" --benchmark_format=csv 2>/dev/null)
# Rows of the three repetitions (not the aggregates): the fastest, in milliseconds.
search_seconds=$(echo "$search_out" | awk -F, '/^"BM_WordSearchOfHistoryFile[^_]*",/ {
    t = $3 / 1000; if (best == "" || t < best) best = t } END { printf "%.3f", best }')
matches=$(echo "$search_out" | awk -F, '/^"BM_WordSearchOfHistoryFile[^_]*",/ { m = $(NF - 1) }
    END { print m }')

# The same search with the busy box, the clock and their frames (at most one a tick).
progress_seconds=$(echo "$search_out" | awk -F, '/^"BM_WordSearchWithProgress[^_]*",/ {
    t = $3 / 1000; if (best == "" || t < best) best = t } END { printf "%.3f", best }')
# A counter of the progress rows by its column name (quoted in the header).
progress_counter() {
    echo "$search_out" | awk -F, -v col="\"$1\"" 'NR == 1 { for (i = 1; i <= NF; ++i)
        if ($i == col) c = i } /^"BM_WordSearchWithProgress[^_]*",/ { f = $c } END { print f }'
}
frames=$(progress_counter frames)
frame_bytes=$(progress_counter frame_bytes)

size=$(stat -c %s "$history")
echo "history file:  $size bytes"
echo "grep -F -c:    ${grep_seconds} s  ($grep_count lines)"
echo "word search:   ${search_seconds} s  ($matches matches)"
awk -v s="$search_seconds" -v g="$grep_seconds" \
    'BEGIN { printf "ratio:         %.2f (target 1.5 or less)\n", s / g }'
echo "with progress: ${progress_seconds} s  ($frames frames, $frame_bytes bytes sent)"
awk -v p="$progress_seconds" -v s="$search_seconds" \
    'BEGIN { printf "progress cost: %+.1f %% (target within 5 %%)\n", (p / s - 1) * 100 }'
