#!/usr/bin/env bash
# The real DSLG in a pseudo-terminal (bench/dslg_pty.sh) in each way of sending colours
# (DSLG_COLORS): bytes of the first full frame (the full-repaint anchor) and the median
# bytes of a cursor step (goal: under 300 also in direct colour).
#   bench/colour_depths.sh [BUILD_DIR]     (default build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
printf '%-8s %24s %30s\n' colours first_full_frame_bytes bytes_per_cursor_step_median
for colours in 16 256 direct; do
    figures=$(DSLG_COLORS=$colours bench/dslg_pty.sh "$build" 1)
    value() { awk -v name="$1" '$1 == name { print $2 }' <<<"$figures"; }
    printf '%-8s %24s %30s\n' "$colours" "$(value first_full_frame_bytes)" \
        "$(value bytes_per_cursor_step_median)"
done
