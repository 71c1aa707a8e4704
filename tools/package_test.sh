#!/usr/bin/env bash
# Builds the Debian packages from a build directory (configured with
# -DCMAKE_INSTALL_PREFIX=/usr), kvdslg and kvdslg-print-preview, runs lintian on them,
# unpacks them into a scratch root and checks them there: the declared dependencies, every
# installed file, one version everywhere, the manual pages, DSLG's option checks and a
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
preview_deb=$(ls "$scratch"/out/kvdslg-print-preview_*.deb 2>/dev/null || true)
debs=("$deb")
if [ -n "$preview_deb" ]; then
    debs+=("$preview_deb")
else
    echo "package test: no preview package (the build found no cairo); checking kvdslg alone"
fi

# Debian's own checks: no error and no warning in either package.
lintian --fail-on error,warning "${debs[@]}" \
    > "$scratch/lintian.log" 2>&1 || { cat "$scratch/lintian.log"; fail "lintian found faults"; }

version=$(dpkg-deb -f "$deb" Version)
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libtinfo6; do
    grep -q "$lib" <<< "$depends" || fail "Depends lacks $lib: $depends"
done
# The office PC gets neither cairo nor the X libraries with the shop log.
! grep -Eq "cairo|libx11" <<< "$depends" || fail "kvdslg depends on drawing libraries: $depends"
grep -q "cups-client" <<< "$(dpkg-deb -f "$deb" Suggests)" || fail "kvdslg does not suggest cups-client"

root=$scratch/root
for d in "${debs[@]}"; do
    dpkg -x "$d" "$root"
    [ "$(dpkg-deb -f "$d" Version)" = "$version" ] || fail "$(basename "$d") has another version"
done
prefix=$root/usr
files=(bin/DSLG bin/GLMSXLAT
       share/kvdslg/HPLJPG1.FRM share/kvdslg/HPLJPG2.FRM
       share/kvdslg/EPLQPG1.FRM share/kvdslg/EPLQPG2.FRM
       share/man/man1/DSLG.1.gz share/man/man1/GLMSXLAT.1.gz
       share/doc/kvdslg/copyright share/doc/kvdslg/changelog.gz
       share/doc/kvdslg/README.md share/doc/kvdslg/files.md
       share/doc/kvdslg/examples/GLMSDATA.CFG share/doc/kvdslg/examples/VEHICLE.TXT
       share/doc/kvdslg/examples/MODS.TXT share/doc/kvdslg/examples/VEH.DAT)
programs=(DSLG GLMSXLAT)
if [ -n "$preview_deb" ]; then
    files+=(bin/dslg-print-preview share/man/man1/dslg-print-preview.1.gz
            share/doc/kvdslg-print-preview/copyright)
    programs+=(dslg-print-preview)
    [ -e "$prefix/bin/dslg-history" ] && programs+=(dslg-history)
    dpkg-deb -c "$deb" | grep -q "dslg-print-preview" && fail "kvdslg holds the preview tool"
fi
for f in "${files[@]}"; do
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

# Reproducible builds: no build date or time may go into a binary.
if grep -rnE "__(DATE|TIME|TIMESTAMP)__" src tools --include=*.cpp --include=*.h; then
    fail "a source puts the build's date or time into a binary"
fi

# One version everywhere: the package, every program's --version and manual page.
for program in "${programs[@]}"; do
    out=$("$prefix/bin/$program" --version < /dev/null) || fail "$program --version failed"
    [ "$out" = "$program $version" ] || fail "$program --version printed: $out"
    out=$("$prefix/bin/$program" --help < /dev/null) || fail "$program --help failed"
    grep -qi "usage" <<< "$out" || fail "$program --help printed: $out"
done
for page in "$prefix"/share/man/man1/*.1.gz; do
    zcat "$page" | head -1 | grep -q "\"KV DSLG $version\"" || fail "$page names another version"
    warnings=$(zcat "$page" | groff -man -ww -z 2>&1) || fail "$page does not format"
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
echo "package test: $(cd "$scratch/out" && ls ./*.deb | xargs -n1 basename | xargs) lintian-clean, install and run"
