#!/usr/bin/env bash
# Builds DSLG and starts it in a scratch copy of the demo directory (data/demo), so the
# shipped copy stays clean. The scratch folder is kept for the next look: scratch/demo.
# It builds in a directory of its own (build-demo), so its options never touch the test
# build's; it needs only the compiler, CMake, pkg-config and ncurses, and installs them with
# apt-get when they are missing.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
cd "$top"
missing=()
for p in cmake make g++ pkg-config libncurses-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi
cmake -S . -B build-demo -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDSLG_TESTS=OFF >/dev/null
cmake --build build-demo -j "$(nproc)" --target DSLG make_demo_data
rm -rf scratch/demo
mkdir -p scratch/demo
cp -R data/demo/. scratch/demo/
if [ -d data/templates ]; then cp -R data/templates/. scratch/demo/; fi
# The shipped lines carry fixed dates; the scratch copy gets dates relative to today.
build-demo/make_demo_data scratch/demo --today "$(date +%m/%d)"
cd scratch/demo
exec "$top/build-demo/DSLG" "$@"
