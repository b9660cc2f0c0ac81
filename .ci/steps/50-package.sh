#!/usr/bin/env bash
# Builds the Debian package from a clean release build, checks what it
# holds and who owns it, runs the packaged programs out of a scratch copy of
# its contents, and runs lintian on it.
set -euo pipefail

# The build, for cpack's dependency list dpkg-shlibdeps (dpkg-dev) and file,
# and lintian for the package's own check.
source .ci/lib.sh
install_missing_packages cmake ninja-build g++ dpkg-dev file lintian

build=build-package
rm -rf "$build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSFRTAB_WERROR=ON -DSFRTAB_TESTS=OFF
cmake --build "$build" -j "$(nproc)"
(cd "$build" && cpack -G DEB)

debs=("$build"/sfrtab_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] ||
  { echo "FAIL: expected one sfrtab_*.deb, found: ${debs[*]}"; exit 1; }
deb=${debs[0]}
failed=0

# The contents, exactly: programs, the CMake package, manual pages, the
# bundled definition files (every one in defs/), and the two files Debian
# wants in the doc dir.
expected() {
  printf '%s\n' ./usr/ ./usr/bin/ ./usr/bin/sfrdump ./usr/bin/sfrimport \
    ./usr/bin/sfrtab \
    ./usr/lib/ ./usr/lib/cmake/ ./usr/lib/cmake/sfrtab/ \
    ./usr/lib/cmake/sfrtab/sfrtabConfig.cmake \
    ./usr/lib/cmake/sfrtab/sfrtabConfigVersion.cmake \
    ./usr/lib/cmake/sfrtab/sfrtabRegisterFile.cmake \
    ./usr/lib/cmake/sfrtab/sfrtabTargets.cmake \
    ./usr/lib/cmake/sfrtab/sfrtabTargets-release.cmake \
    ./usr/share/ ./usr/share/doc/ ./usr/share/doc/sfrtab/ \
    ./usr/share/doc/sfrtab/changelog.gz ./usr/share/doc/sfrtab/copyright \
    ./usr/share/man/ ./usr/share/man/man1/ \
    ./usr/share/man/man1/sfrdump.1.gz ./usr/share/man/man1/sfrimport.1.gz \
    ./usr/share/man/man1/sfrtab.1.gz \
    ./usr/share/sfrtab/ ./usr/share/sfrtab/defs/
  for def in defs/*.def; do echo "./usr/share/sfrtab/defs/${def#defs/}"; done
}
listing=$(dpkg-deb -c "$deb")
contents=$(awk '{ print $6 }' <<<"$listing" | sort)
diff <(expected | sort) <(echo "$contents") ||
  fail "package contents differ (expected <, packaged >)"

# Owned by root; programs and directories 0755, everything else 0644.
while read -r mode owner _ _ _ path; do
  [ "$owner" = root/root ] || fail "$path is owned by $owner"
  case $path in
    */|./usr/bin/*) want=rwxr-xr-x ;;
    *) want=rw-r--r-- ;;
  esac
  [ "${mode:1}" = "$want" ] || fail "$path has mode $mode"
done <<<"$listing"

control=$(dpkg-deb -f "$deb" Package Version Depends)
grep -qx 'Package: sfrtab' <<<"$control" || fail "package name: $control"
grep -q '^Depends: .*libc6' <<<"$control" || fail "no dependency on libc6"

# The packaged programs build a bundled file and show it.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
(cd "$root" && COPYRIGHT=NORVALE ./usr/bin/sfrtab usr/share/sfrtab/defs/8052.def &&
   ./usr/bin/sfrdump --map reg.dat) >"$root/map.txt" ||
  fail "the packaged programs failed"
grep -q '^C8H  T2CON ' "$root/map.txt" || fail "no T2CON at 0C8H: $(cat "$root/map.txt")"
# Imported, the bundled file builds the same register data file again.
(cd "$root" && ./usr/bin/sfrimport -o imported.def usr/share/sfrtab/defs/8052.def &&
   COPYRIGHT=NORVALE ./usr/bin/sfrtab -o imported.dat imported.def &&
   cmp reg.dat imported.dat) || fail "the packaged sfrimport failed"
# The manual pages name the folder the package puts the definition files in.
for page in sfrtab sfrdump sfrimport; do
  gzip -dc "$root/usr/share/man/man1/$page.1.gz" |
    grep -qF /usr/share/sfrtab/defs/8052.def ||
    fail "$page(1) does not name /usr/share/sfrtab/defs/8052.def"
done

if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" || fail "lintian found errors"
else
  echo "lintian is not installed; skipped"
fi
[ $failed -eq 0 ] && echo "package $deb checked"
exit $failed
