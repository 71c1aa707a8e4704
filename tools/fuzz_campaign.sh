#!/usr/bin/env bash
# The fuzzing campaign: every libFuzzer target of a fuzz build (clang, -DDSLG_FUZZ=ON
# -DDSLG_SANITIZE=ON) runs at the same time for SECONDS seconds on a scratch copy of its
# kept corpus; findings (crash-*, leak-*, timeout-*, oom-*) land in the scratch folder.
# Afterwards, with --merge, the new inputs that add coverage are merged into the kept
# corpus tests/fuzz/corpus/<name>/ (only those, so it stays small).
#
#   tools/fuzz_campaign.sh BUILD_DIR [SECONDS] [--merge]
#   e.g. tools/fuzz_campaign.sh build-fuzz 600 --merge
set -euo pipefail
build=$(cd "${1:?fuzz build directory}" && pwd)
seconds=${2:-600}
merge=${3:-}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$build/fuzz-campaign
mkdir -p "$work"

pids=()
for fuzzer in "$build"/*_fuzzer; do
    name=$(basename "$fuzzer")
    kept=$source_dir/tests/fuzz/corpus/$name
    scratch=$work/$name
    rm -rf "$scratch"
    mkdir -p "$scratch/corpus" "$scratch/findings"
    [ -d "$kept" ] && cp "$kept"/* "$scratch/corpus/" 2>/dev/null || true
    # One fork worker per target; findings are kept and the run goes on to the end.
    (cd "$scratch/findings" &&
        "$fuzzer" -fork=1 -ignore_crashes=1 -ignore_ooms=1 -ignore_timeouts=1 \
            -timeout=10 -rss_limit_mb=2048 -max_total_time="$seconds" -print_final_stats=1 \
            "$scratch/corpus" >"$scratch/log" 2>&1) &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || true; done

for fuzzer in "$build"/*_fuzzer; do
    name=$(basename "$fuzzer")
    scratch=$work/$name
    last=$(grep -E '^#[0-9]+' "$scratch/log" | tail -1 || true)
    findings=$(ls "$scratch/findings" | grep -cE '^(crash|leak|timeout|oom)-' || true)
    echo "$name: $last; findings: $findings"
    if [ "$merge" = "--merge" ]; then
        kept=$source_dir/tests/fuzz/corpus/$name
        mkdir -p "$kept"
        "$fuzzer" -merge=1 -rss_limit_mb=2048 "$kept" "$scratch/corpus" >"$scratch/merge.log" 2>&1
        echo "  kept corpus: $(ls "$kept" | wc -l) files"
    fi
done
