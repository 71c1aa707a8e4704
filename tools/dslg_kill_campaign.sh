#!/usr/bin/env bash
# The long SIGKILL campaign of DSLG: the crash-safety harness of the robustness tests with
# more runs and several seeds. Usage: tools/dslg_kill_campaign.sh [build-dir] [runs] [seeds...]
# Prints one line of counts per seed; exits non-zero when any seed found a fault.
set -euo pipefail
build=${1:-build}
runs=${2:-2000}
shift $(( $# > 2 ? 2 : $# ))
seeds=("$@")
((${#seeds[@]})) || seeds=(1 2 3)
cmake --build "$build" --target DSLG robustness_tests -j "$(nproc)" >/dev/null
status=0
for seed in "${seeds[@]}"; do
    DSLG_KILL_SEED=$seed DSLG_KILL_RUNS=$runs DSLG_KILL_SECONDS=3600 \
        "$build/robustness_tests" --gtest_filter='DslgKill.*' --gtest_brief=1 | grep -E '^seed|^run|FAILED' ||
        status=1
done
exit $status
