#!/usr/bin/env bash
# Prints which folder of src/ includes which: one line per pair, "from -> to  (count)".
# A folder is the path under src/ up to the file (src/history/charts counts as history/charts).
set -euo pipefail
cd "$(dirname "$0")/../src"
grep -rHoE '^#include "[a-z_]+(/[a-z_]+)*/[^"]+"' --include='*.cpp' --include='*.h' . |
    sed -E 's#^\./##; s#^(.*)/[^/]+:\#include "(.*)/[^/"]+"$#\1 \2#' |
    awk '$1 != $2 { n[$1 " -> " $2]++ } END { for (k in n) printf "%-28s (%d)\n", k, n[k] }' |
    sort
