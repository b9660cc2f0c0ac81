#!/usr/bin/env bash
# The mcs51 headers of Debian's sdcc-libraries as test input: each one that
# declares registers is imported by sfrimport and built with sfrtab; every
# result goes through the round trip of sfrdump's C headers
# (tests/header_round_trip.sh), and sfrdump --check must find in them
# exactly what 70-sdcc-libraries.expected holds.  Each finding in that file
# has been reviewed by hand against its header, the review written beside it
# in '#' lines: after a change of the headers or of the checks, review the
# difference before updating the file.  The notes of
# --check (aliases, some 1500 of them) are left out: they are no findings.
#
#   .ci/steps/70-sdcc-libraries.sh [BUILD]     (default: build)
set -euo pipefail
export LC_ALL=C  # the order of the files, and so of the report
cd "$(dirname "$0")/../.."
root=$PWD
build=$(cd "${1:-build}" && pwd)
expected=$root/.ci/steps/70-sdcc-libraries.expected
headers=/usr/share/sdcc/include/mcs51

[ -x "$build/sfrimport" ] || { echo "FAIL: no sfrimport in $build"; exit 1; }
source .ci/lib.sh
install_missing_packages sdcc-libraries
start_checks

# sfrimport ends with status 1 and this message alone when a header
# declares no register at all (compiler.h, ser.h, ...); that a header with
# declarations imports is 25-sdcc-headers.sh's to check.
NONE='sfrimport: no register declaration found in the inputs; nothing written'

imported=0
for header in "$headers"/*.h; do
  name=$(basename "$header" .h)
  if ! "$build/sfrimport" -o "$work/$name.def" "$header" 2>"$work/$name.err"; then
    [ "$(cat "$work/$name.err")" = "$NONE" ] ||
      fail "$name.h: sfrimport failed: $(head -3 "$work/$name.err")"
    continue
  fi
  if ! (cd "$work" && COPYRIGHT=NORVALE "$build/sfrtab" "$name.def" \
          -o "$name.dat" >"$name.out" 2>&1) || [ -s "$work/$name.out" ]; then
    fail "$name.h: sfrtab on the import: $(head -3 "$work/$name.out")"
    continue
  fi
  imported=$((imported + 1))
done
echo "$imported headers imported and built"
[ "$imported" -gt 0 ] || fail "no header imported"

dats=("$work"/*.dat)
echo "== round trip of the C headers"
"$root/tests/header_round_trip.sh" "$build/sfrtab" "$build/sfrdump" \
  "$build/sfrimport" "${dats[@]}" || failed=1

echo "== sfrdump --check"
status=0
(cd "$work" && "$build/sfrdump" --check -- *.dat) >"$work/check.all" || status=$?
[ "$status" -le 1 ] || fail "sfrdump --check ended with status $status"
grep -v '^[^:]*: [^:]*: note: ' "$work/check.all" >"$work/check.out" || true
grep -v '^#' "$expected" >"$work/check.expected" || true
if diff "$work/check.expected" "$work/check.out" >"$work/check.diff"; then
  echo "$(wc -l <"$work/check.expected") findings, as expected"
else
  fail "sfrdump --check reports other lines (expected <, now >):"
  cat "$work/check.diff"
fi
exit $failed
