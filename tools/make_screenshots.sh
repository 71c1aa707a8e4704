#!/usr/bin/env bash
# Regenerates the pictures of DSLG's screens in docs/images from the program itself: each
# is a headless run on the demo data (tools/screen_png/screenshots.cpp lists them).
#   tools/make_screenshots.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake -S . -B "$build" > /dev/null
cmake --build "$build" -j "$(nproc)" --target dslg-screenshots
mkdir -p docs/images
"$build/dslg-screenshots" data/demo docs/images
# Every picture the guide shows must be one of them.
status=0
for picture in $(grep -o 'images/[A-Za-z0-9_-]*\.png' docs/guide.md | sort -u); do
    if [ ! -f "docs/$picture" ]; then
        echo "docs/guide.md shows $picture, which no scenario makes" >&2
        status=1
    fi
done
exit $status
