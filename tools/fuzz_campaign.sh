#!/usr/bin/env bash
# The fuzzing campaign: every libFuzzer target of a fuzz build (clang, -DDSLG_FUZZ=ON
# -DDSLG_SANITIZE=ON) runs at the same time for SECONDS seconds on a scratch copy of its
# kept corpus; findings (crash-*, leak-*, timeout-*, oom-*) land in the scratch folder.
# Afterwards, with --merge, the new inputs that add coverage are merged into the kept
# corpus tests/fuzz/corpus/<name>/: at most CORPUS_CAP (30) inputs per run, chosen greedily
# for the coverage features they add (tools/fuzz_corpus_select.py), so it stays small.
#
#   [CORPUS_CAP=30] [FUZZERS='a_fuzzer b_fuzzer'] tools/fuzz_campaign.sh BUILD_DIR [SECONDS] [--merge]
#   e.g. tools/fuzz_campaign.sh build-fuzz 600 --merge
set -euo pipefail
build=$(cd "${1:?fuzz build directory}" && pwd)
seconds=${2:-600}
merge=${3:-}
cap=${CORPUS_CAP:-30}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$build/fuzz-campaign
mkdir -p "$work"

if [ -n "${FUZZERS:-}" ]; then
    fuzzers=()
    for name in $FUZZERS; do fuzzers+=("$build/$name"); done
else
    fuzzers=("$build"/*_fuzzer)
fi

# SECONDS 0: no new run, only the report (and the merge) of the last one.
pids=()
for fuzzer in "${fuzzers[@]}"; do
    [ "$seconds" = 0 ] && break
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

for fuzzer in "${fuzzers[@]}"; do
    name=$(basename "$fuzzer")
    scratch=$work/$name
    last=$(grep -E '^#[0-9]+' "$scratch/log" | tail -1 || true)
    findings=$(ls "$scratch/findings" | grep -cE '^(crash|leak|timeout|oom)-' || true)
    echo "$name: $last; findings: $findings"
    if [ "$merge" = "--merge" ]; then
        # The features of every input, kept and new, then a greedy choice of at most
        # $cap new inputs that reach the most of them.
        kept=$source_dir/tests/fuzz/corpus/$name
        mkdir -p "$kept"
        rm -rf "$scratch/merge-out" "$scratch/control"
        mkdir -p "$scratch/merge-out"
        "$fuzzer" -merge=1 -use_counters=0 -rss_limit_mb=2048 \
            -merge_control_file="$scratch/control" \
            "$scratch/merge-out" "$kept" "$scratch/corpus" >"$scratch/merge.log" 2>&1
        echo "  $(python3 "$source_dir/tools/fuzz_corpus_select.py" "$scratch/control" "$kept" "$cap");" \
            "kept corpus: $(ls "$kept" | wc -l) files"
    fi
done
