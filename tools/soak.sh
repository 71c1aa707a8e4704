#!/usr/bin/env bash
# The long soak: EVENTS random events (default one million) through the whole DSLG on the
# headless display for each seed, in the given build (tests/robustness/soak_test.cpp). Prints
# each seed's figures and the seconds it took; a failure prints its replay line, the last
# events and the screen.
#   tools/soak.sh [BUILD_DIR] [EVENTS] [SEEDS...]     (default build, 1000000, seed 1)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
events=${2:-1000000}
shift $(( $# > 2 ? 2 : $# ))
seeds=("$@")
[ ${#seeds[@]} -gt 0 ] || seeds=(1)
cmake --build "$build" -j "$(nproc)" --target robustness_tests >/dev/null
status=0
for seed in "${seeds[@]}"; do
    start=$(date +%s%N)
    failed=0
    DSLG_SOAK_SEED=$seed DSLG_SOAK_EVENTS=$events "$build/robustness_tests" \
        --gtest_filter='Soak.RandomEventsKeepTheMainScreenWhole' --gtest_brief=1 \
        >"$build/soak-$seed.log" 2>&1 || failed=1
    end=$(date +%s%N)
    grep -E '^soak seed [0-9]+:' "$build/soak-$seed.log" || true
    grep -A200 '^FAILED:' "$build/soak-$seed.log" | head -80 || true
    grep -E 'ERROR: AddressSanitizer|runtime error' "$build/soak-$seed.log" | head -5 || true
    ms=$(( (end - start) / 1000000 ))
    printf 'seed %s: %d.%01d s%s\n' "$seed" $((ms / 1000)) $((ms % 1000 / 100)) \
        "$([ $failed -eq 0 ] || echo " (FAILED, see $build/soak-$seed.log)")"
    [ $failed -eq 0 ] || status=1
done
exit $status
