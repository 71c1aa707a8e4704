#!/usr/bin/env bash
# GLMSXLAT against `sort -s -n -k1.1,1.7` on the same generated vehicle export: both write
# the lines in stable order of their vehicle numbers. Reports wall time (hyperfine) and peak
# memory (GNU time), and checks that both wrote the same order.
#
#   bench/xlat_vs_sort.sh [LINES] [BUILD_DIR]     (default 1000000 lines, build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
lines=${1:-1000000}
build=${2:-build-bench}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DDSLG_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target GLMSXLAT glms_exports >/dev/null
xlat=$(realpath "$build/GLMSXLAT")
generator=$(realpath "$build/glms_exports")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$generator" --vehicles "$lines" --order shuffled --duplicates $((lines / 100)) --seed 7 VEHICLE.TXT
# No modification export: the lookup file is then exactly the sorted lines.
printf 'S/36 vehicle file=VEHICLE.TXT\nS/36 mod file=NONE.TXT\nDSLG GLMS file=VEH.DAT\n' >GLMSDATA.CFG
echo "export: $lines lines, $(stat -c %s VEHICLE.TXT) bytes"

hyperfine --warmup 1 --runs 5 \
    --command-name GLMSXLAT "$xlat </dev/null >/dev/null 2>&1" \
    --command-name "sort -s -n -k1.1,1.7" "sort -s -n -k1.1,1.7 VEHICLE.TXT -o SORTED.TXT"

peak() {
    /usr/bin/time -o PEAK -f %M "$@" </dev/null >/dev/null 2>&1
    cat PEAK
}
xlat_kb=$(peak "$xlat")
sort_kb=$(peak sort -s -n -k1.1,1.7 VEHICLE.TXT -o SORTED.TXT)
budget_kb=$(( (20 * 1024 * 1024 + 8 * lines) / 1024 ))
echo "peak memory: GLMSXLAT ${xlat_kb} KiB (goal under ${budget_kb} KiB), sort ${sort_kb} KiB"

if tr -d '\r' <VEH.DAT | cmp -s - SORTED.TXT; then
    echo "same order: yes"
else
    echo "same order: NO" >&2
    exit 1
fi
