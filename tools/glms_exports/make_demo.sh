#!/usr/bin/env bash
# Remakes the demo's vehicle lookup files in data/demo: a small generated pair of exports
# (VEHICLE.TXT, MODS.TXT) that includes the vehicle numbers of the demo shop log, the
# default GLMSDATA.CFG, and the VEH.DAT that GLMSXLAT makes from them.
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
build=${1:-$top/build}
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target GLMSXLAT glms_exports >/dev/null

demo="$top/data/demo"
# The shop log's vehicles and spares, and three easy numbers to type.
numbers=1234567,2345678,3456789,7401122,7400990,8812034,6620451,6620100,9903310,5510276,7400877
"$build/glms_exports" --vehicles 40 --order shuffled --crlf --include "$numbers" \
    --mods 90 --due 0.6 --unknown 0.05 --seed 1996 "$demo/VEHICLE.TXT" "$demo/MODS.TXT"
printf 'S/36 vehicle file=  VEHICLE.TXT\r\nS/36 mod file=      MODS.TXT\r\nDSLG GLMS file=     VEH.DAT\r\n' \
    >"$demo/GLMSDATA.CFG"
(cd "$demo" && "$build/GLMSXLAT" </dev/null 2>/dev/null)
