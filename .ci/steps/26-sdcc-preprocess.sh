#!/usr/bin/env bash
# sfrimport --preprocess on real headers, those of Debian's sdcc-libraries
# for the mcs51:
# - every header but mcs51reg.h imports through the system's C preprocessor
#   with status 0 and gives exactly the registers of the plain read (a header
#   that declares none gives none either way);
# - mcs51reg.h, with -D for each part it names, gives that part's
#   registers without a warning, sfrtab builds them without a report, and
#   sfrdump --check finds nothing but notes in them.
# The headers are test input only: nothing of them is kept.
#
#   .ci/steps/26-sdcc-preprocess.sh [BUILD]     (default: build)
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/../.."
build=$(cd "${1:-build}" && pwd)
headers=/usr/share/sdcc/include/mcs51

source .ci/lib.sh
install_missing_packages sdcc-libraries cpp
start_checks

NONE='sfrimport: no register declaration found in the inputs; nothing written'

# Macros a header insists on with #error; the value is the header's own
# example of a typical setting.
declare -A required=([uPSD33xx]='-D PSD_CSIOP=0x0200')

# Warnings the header's own text earns for a part, reviewed by hand.  For
# the DS80C390 the header defines DPX1 as an empty macro and then declares
# a register of that name, which the preprocessor leaves without a name.
declare -A part_warnings=(
  [MICROCONTROLLER_DS80C390]="$headers/mcs51reg.h:2615: warning: an __sfr declaration without a name; left out: is its name a macro defined as nothing?"
)

registers() { grep -v '^;' "$1" || true; }

same=0 none=0
for header in "$headers"/*.h; do
  name=$(basename "$header" .h)
  [ "$name" = mcs51reg ] && continue
  plain=0 preprocessed=0
  "$build/sfrimport" -o "$work/$name.def" "$header" 2>"$work/$name.err" || plain=$?
  # shellcheck disable=SC2086  # the macros are words
  "$build/sfrimport" --preprocess ${required[$name]:-} -o "$work/$name.i.def" \
    "$header" 2>"$work/$name.i.err" || preprocessed=$?
  if [ $plain -ne 0 ]; then
    if [ "$(cat "$work/$name.err")" = "$NONE" ] &&
       [ $preprocessed -eq 1 ] && [ "$(cat "$work/$name.i.err")" = "$NONE" ]; then
      none=$((none + 1))
    else
      fail "$name.h: plain status $plain, through the preprocessor $preprocessed"
    fi
    continue
  fi
  if [ $preprocessed -ne 0 ]; then
    fail "$name.h: sfrimport --preprocess: status $preprocessed"
    sed 's/^/  /' "$work/$name.i.err" | tail -5
  elif ! diff <(registers "$work/$name.def") <(registers "$work/$name.i.def") \
         >"$work/$name.diff"; then
    fail "$name.h: other registers through the preprocessor (plain <, preprocessed >):"
    head -10 "$work/$name.diff"
  else
    same=$((same + 1))
  fi
done
echo "$same headers give the same registers through the preprocessor; $none declare none"
[ $same -gt 0 ] || fail "no header imported"

parts=$(grep -oE 'MICROCONTROLLER_[A-Za-z0-9_]+' "$headers/mcs51reg.h" |
        grep -vx MICROCONTROLLER_DEFINED | sort -u)
clean=0
for part in $parts; do
  status=0
  "$build/sfrimport" -D "$part" -o "$work/$part.def" "$headers/mcs51reg.h" \
    2>"$work/$part.err" || status=$?
  if [ $status -ne 0 ]; then
    fail "mcs51reg.h -D $part: status $status"
    sed 's/^/  /' "$work/$part.err" | tail -5
    continue
  fi
  if [ "$(cat "$work/$part.err")" != "${part_warnings[$part]:-}" ]; then
    fail "mcs51reg.h -D $part: other warnings:"
    sed 's/^/  /' "$work/$part.err" | head -5
  fi
  out=$(cd "$work" && COPYRIGHT=NORVALE "$build/sfrtab" -o "$part.dat" "$part.def") ||
    { fail "sfrtab on mcs51reg.h -D $part: $out"; continue; }
  [ -z "$out" ] || fail "sfrtab on mcs51reg.h -D $part reported: $out"
  status=0
  (cd "$work" && "$build/sfrdump" --check "$part.dat") >"$work/$part.check" || status=$?
  findings=$(grep -v '^[^:]*: [^:]*: note: ' "$work/$part.check" || true)
  if [ $status -ne 0 ] || [ -n "$findings" ]; then
    fail "sfrdump --check of mcs51reg.h -D $part: status $status"
    printf '%s\n' "$findings" | head -5
  else
    clean=$((clean + 1))
  fi
done
echo "mcs51reg.h: $clean parts imported, built and checked clean"
[ $clean -gt 0 ] || fail "no part of mcs51reg.h imported"
[ $failed = 0 ] && echo "sdcc headers through the preprocessor: as expected"
exit $failed
