#!/usr/bin/env bash
# Builds the Debian package from a build directory (configured with
# -DCMAKE_INSTALL_PREFIX=/usr), unpacks it into a scratch root and checks it there: the
# declared dependencies, every installed file, the manual pages, DSLG's option checks and a
# GLMSXLAT run on the demo exports from the installed paths.
#   tools/package_test.sh build
set -euo pipefail
build=$(cd "${1:?usage: package_test.sh BUILD_DIR}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() {
    echo "package test: $*" >&2
    exit 1
}

(cd "$build" && cpack -G DEB -B "$scratch/out" > "$scratch/cpack.log" 2>&1) ||
    { cat "$scratch/cpack.log"; fail "cpack failed"; }
deb=$(ls "$scratch"/out/kvdslg_*.deb)

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libtinfo6; do
    grep -q "$lib" <<< "$depends" || fail "Depends lacks $lib: $depends"
done

root=$scratch/root
dpkg -x "$deb" "$root"
prefix=$root/usr
for f in bin/DSLG bin/GLMSXLAT bin/dslg-print-preview \
         share/kvdslg/HPLJPG1.FRM share/kvdslg/HPLJPG2.FRM \
         share/kvdslg/EPLQPG1.FRM share/kvdslg/EPLQPG2.FRM \
         share/man/man1/DSLG.1 share/man/man1/GLMSXLAT.1 \
         share/doc/kvdslg/README.md share/doc/kvdslg/files.md \
         share/doc/kvdslg/examples/GLMSDATA.CFG share/doc/kvdslg/examples/VEHICLE.TXT \
         share/doc/kvdslg/examples/MODS.TXT share/doc/kvdslg/examples/VEH.DAT; do
    [ -s "$prefix/$f" ] || fail "missing or empty: /usr/$f"
done
for t in "$prefix"/share/kvdslg/*.FRM; do
    cmp -s "$t" "data/templates/$(basename "$t")" || fail "$t differs from the shipped template"
done
# A program that opens the templates looks for them where the package puts them.
for program in DSLG; do
    if grep -qa "HPLJPG1.FRM" "$prefix/bin/$program" &&
        ! grep -qa "/usr/share/kvdslg" "$prefix/bin/$program"; then
        fail "$program does not look in /usr/share/kvdslg (configure with -DCMAKE_INSTALL_PREFIX=/usr)"
    fi
done

for page in "$prefix"/share/man/man1/*.1; do
    warnings=$(groff -man -ww -z "$page" 2>&1) || fail "$page does not format"
    [ -z "$warnings" ] || fail "$page: $warnings"
done

work=$scratch/shop
mkdir "$work"
cd "$work"
status=0
out=$("$prefix/bin/DSLG" abc < /dev/null) || status=$?
[ "$status" -eq 0 ] || fail "DSLG abc ended with $status"
[ "$out" = "Unrecognized option" ] || fail "DSLG abc printed: $out"
status=0
out=$("$prefix/bin/DSLG" /X < /dev/null) || status=$?
[ "$status" -eq 0 ] && [ -z "$out" ] || fail "DSLG /X: status $status, printed: $out"

examples=$prefix/share/doc/kvdslg/examples
cp "$examples"/GLMSDATA.CFG "$examples"/VEHICLE.TXT "$examples"/MODS.TXT .
status=0
"$prefix/bin/GLMSXLAT" < /dev/null > xlat.log 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat xlat.log; fail "GLMSXLAT ended with $status"; }
cmp -s VEH.DAT "$examples/VEH.DAT" || fail "GLMSXLAT wrote a VEH.DAT unlike the demo's"
grep -q "Data written to VEH.DAT" xlat.log || fail "GLMSXLAT did not report: $(cat xlat.log)"
echo "package test: $(basename "$deb") installs and runs"
