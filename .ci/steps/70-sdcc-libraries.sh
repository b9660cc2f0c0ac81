#!/usr/bin/env bash
# The mcs51 headers of Debian's sdcc-libraries as test input: each one that
# declares registers is imported by sfrimport and built with sfrtab (the
# header for many parts, mcs51reg.h, through the C preprocessor for the
# 8052); every result goes through the round trip of sfrdump's C headers
# (tests/header_round_trip.sh), and what the slip rules find, sfrimport's
# warnings on each header and sfrdump --check on each result, must be
# exactly what 70-sdcc-libraries.expected holds.  Each finding in that file
# has been reviewed by hand against its header, the review written beside it
# in '#' lines: after a change of the headers or of the rules, review the
# difference before updating the file.  Parts known to be clean must give
# nothing at all, and -Wno-RULE must drop exactly that rule's lines.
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
install_missing_packages sdcc-libraries cpp
start_checks

# sfrimport ends with status 1 and this message alone when a header
# declares no register at all (compiler.h, ser.h, ...); that a header with
# declarations imports is 25-sdcc-headers.sh's to check.
NONE='sfrimport: no register declaration found in the inputs; nothing written'

# The parts whose headers give no finding at all.
CLEAN_PARTS=(at89c55 8052 C8051F120)
MCS51REG_PART=MICROCONTROLLER_8052

# sfrimport on one header: mcs51reg.h through the preprocessor, for one
# part.
import_header() {
  local header=$1 name=$2
  if [ "$name" = mcs51reg ]; then
    "$build/sfrimport" -D "$MCS51REG_PART" -o "$work/$name.def" "$header"
  else
    "$build/sfrimport" -o "$work/$name.def" "$header"
  fi
}

imported=0
: >"$work/import.out"
for header in "$headers"/*.h; do
  name=$(basename "$header" .h)
  if ! import_header "$header" "$name" 2>"$work/$name.err"; then
    [ "$(cat "$work/$name.err")" = "$NONE" ] ||
      fail "$name.h: sfrimport failed: $(head -3 "$work/$name.err")"
    continue
  fi
  if ! (cd "$work" && COPYRIGHT=NORVALE "$build/sfrtab" "$name.def" \
          -o "$name.dat" >"$name.out" 2>&1) || [ -s "$work/$name.out" ]; then
    fail "$name.h: sfrtab on the import: $(head -3 "$work/$name.out")"
    continue
  fi
  grep -F ' [-W' "$work/$name.err" | sed "s|^$headers/||" >>"$work/import.out" || true
  imported=$((imported + 1))
done
echo "$imported headers imported and built"
[ "$imported" -gt 0 ] || fail "no header imported"

dats=("$work"/*.dat)
echo "== round trip of the C headers"
"$root/tests/header_round_trip.sh" "$build/sfrtab" "$build/sfrdump" \
  "$build/sfrimport" "${dats[@]}" || failed=1

echo "== the slip rules"
status=0
(cd "$work" && "$build/sfrdump" --check -- *.dat) >"$work/check.all" || status=$?
[ "$status" -le 1 ] || fail "sfrdump --check ended with status $status"
cat "$work/import.out" "$work/check.all" >"$work/found"
grep -v '^#' "$expected" >"$work/found.expected" || true
if diff "$work/found.expected" "$work/found" >"$work/found.diff"; then
  echo "$(wc -l <"$work/found.expected") findings, as expected"
else
  fail "the slip rules find other lines (expected <, now >):"
  cat "$work/found.diff"
fi

echo "== parts without slips"
for name in "${CLEAN_PARTS[@]}"; do
  status=0
  out=$(cd "$work" && "$build/sfrdump" --check "$name.dat") || status=$?
  [ "$status" = 0 ] && [ -z "$out" ] ||
    fail "sfrdump --check $name.dat: status $status: $(echo "$out" | head -3)"
  [ -s "$work/$name.err" ] && fail "sfrimport $name.h: $(head -3 "$work/$name.err")"
done

echo "== -Wno-RULE drops that rule alone"
for rule in $(grep -o '\[-W[a-z-]*\]$' "$work/check.all" | sort -u | tr -d '[]'); do
  (cd "$work" && "$build/sfrdump" --check "-Wno-${rule#-W}" -- *.dat) >"$work/without" || true
  grep -vF "[$rule]" "$work/check.all" >"$work/without.expected" || true
  cmp -s "$work/without.expected" "$work/without" ||
    fail "sfrdump --check -Wno-${rule#-W} drops other lines than [$rule]"
done
exit $failed
