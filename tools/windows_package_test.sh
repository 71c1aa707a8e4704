#!/usr/bin/env bash
# Builds the Windows packages from a cross build directory and checks them: the ZIP's
# files (the programs, the launcher, the templates, the demo data, the guide, a CR LF
# README), and the installer: it builds, and under Wine a silent install puts the files in
# the program folder, makes the data directory and the Start menu entry, and the
# uninstaller removes the programs but leaves a file of the shop's data where it was.
#   tools/windows_package_test.sh build-windows
# Exits 77 (a skipped test) when makensis is not there.
set -euo pipefail
build=$(cd "${1:?usage: windows_package_test.sh BUILD_DIR}" && pwd)
scratch=$(mktemp -d)
prefix=""  # the Wine prefix of this test, once made: its server alone is stopped at the end
trap '[ -z "$prefix" ] || WINEPREFIX="$prefix" wineserver -k > /dev/null 2>&1 || true; rm -rf "$scratch"' EXIT

fail() {
    echo "windows package test: $*" >&2
    exit 1
}

(cd "$build" && cpack -G ZIP -B "$scratch/out" > "$scratch/cpack.log" 2>&1) ||
    { cat "$scratch/cpack.log"; fail "cpack failed"; }
zip=$(ls "$scratch"/out/kvdslg-*-win64.zip)
top=$(basename "$zip" .zip)
unzip -Z1 "$zip" > "$scratch/listing"
expected=(DSLG.exe GLMSXLAT.exe DSLG.cmd README.txt
          EPLQPG1.FRM EPLQPG2.FRM HPLJPG1.FRM HPLJPG2.FRM
          demo/DSLG.DAT demo/DSLGDV.DAT demo/VEH.DAT demo/VEHICLE.TXT demo/MODS.TXT
          demo/GLMSDATA.CFG guide/guide.md guide/printing-ports.md guide/images/main-screen.png)
for f in "${expected[@]}"; do
    grep -qx "$top/$f" "$scratch/listing" || fail "the ZIP lacks $f"
done
! grep -Eq '\.(dll|DLL)$' "$scratch/listing" || fail "the ZIP holds a DLL: the programs are static"
unzip -p "$zip" "$top/README.txt" > "$scratch/README.txt"
lines=$(wc -l < "$scratch/README.txt")
crlf=$(grep -c $'\r$' "$scratch/README.txt" || true)
[ "$lines" -gt 10 ] && [ "$lines" -eq "$crlf" ] || fail "README.txt has $crlf CR LF endings in $lines lines"
unzip -p "$zip" "$top/demo/VEH.DAT" | cmp -s - "$(dirname "$0")/../data/demo/VEH.DAT" ||
    fail "the demo VEH.DAT is not the shipped one byte for byte"

if ! command -v makensis > /dev/null; then
    echo "windows package test: makensis (nsis) is not installed: the installer is not checked"
    exit 77
fi
cmake --build "$build" --target windows_installer > "$scratch/nsis.log" 2>&1 ||
    { cat "$scratch/nsis.log"; fail "makensis failed"; }
setup=$(ls "$build"/kvdslg-*-win64-setup.exe)

if ! command -v wine > /dev/null; then
    echo "windows package test: no wine: the installer was built but not run"
    exit 0
fi
prefix="$scratch/wine"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot --init > /dev/null 2>&1 || fail "wineboot could not make a Wine prefix"
drive="$WINEPREFIX/drive_c"
# Wine quotes an argument that holds a blank, which NSIS does not take: plain names here.
wine "$setup" /S '/DATA=C:\ShopData' '/D=C:\Programs\KVDSLG' > /dev/null 2>&1 ||
    fail "the silent install failed"
wineserver -w
installed="$drive/Programs/KVDSLG"
for f in "${expected[@]}" Uninstall.exe; do
    [ -f "$installed/$f" ] || fail "the installer did not put $f in the program folder"
done
cmp -s "$installed/DSLG.exe" "$build/DSLG.exe" || fail "the installed DSLG.exe is not the built one"
[ -d "$drive/ShopData" ] || fail "the data directory was not made"
menu=$(find "$drive" -path '*Start Menu/Programs/KV DSLG/DSLG.lnk' | head -n 1)
[ -n "$menu" ] || fail "no Start menu entry for DSLG"
# The shortcut starts in the data directory: its working folder is UTF-16 text in the
# .lnk, ASCII here once the NUL bytes are gone.
tr -d '\0' < "$menu" | grep -aqF 'C:\ShopData' || fail "the shortcut does not start in the data directory"
tr -d '\0' < "$menu" | grep -aqF 'DSLG.cmd' || fail "the shortcut does not start DSLG.cmd"

printf 'the shop' > "$drive/ShopData/DSLG.DAT"
printf 'a copy kept by the clerk' > "$installed/demo/NOTES.TXT"
wine "$installed/Uninstall.exe" /S '_?=C:\Programs\KVDSLG' > /dev/null 2>&1 ||
    fail "the silent uninstall failed"
wineserver -w
[ "$(cat "$drive/ShopData/DSLG.DAT")" = "the shop" ] || fail "the uninstaller touched the data"
for f in "${expected[@]}"; do
    [ ! -e "$installed/$f" ] || fail "the uninstaller left $f"
done
[ -f "$installed/demo/NOTES.TXT" ] || fail "the uninstaller removed a file it did not install"
[ -z "$(find "$drive" -path '*Start Menu/Programs/KV DSLG*' | head -n 1)" ] ||
    fail "the Start menu entry is still there"
echo "windows package test: ZIP, installer, silent install and uninstall under Wine: ok"
