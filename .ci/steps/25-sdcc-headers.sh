#!/usr/bin/env bash
# sfrimport on real headers: every header of Debian's sdcc-libraries for the
# mcs51 that declares registers is imported, as it stands and once more
# through the C preprocessor (its line markers kept), and sfrtab builds each
# result.  Each import must end with status 0, each build with status 0 and
# nothing on standard output; through the preprocessor no message may name
# standard input instead of the header.  The headers are test input only:
# nothing of them is kept.
#
#   .ci/steps/25-sdcc-headers.sh [BUILD]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:-build}" && pwd)
headers=/usr/share/sdcc/include/mcs51

source .ci/lib.sh
install_missing_packages sdcc-libraries cpp
start_checks

NONE='sfrimport: no register declaration found in the inputs; nothing written'

# Whether a header has a line, not a directive, that begins like a register
# declaration.  One without such a line may still declare registers through
# the headers it includes.
has_declarations() {
  grep -Eq '^[[:space:]]*(__sfr|__sbit|sfr|sbit|SFR[A-Z0-9]*|SBIT)\b' "$1"
}

# Builds the definition file $1 with sfrtab: status 0, no report.
check_build() {
  local out
  if ! out=$(COPYRIGHT=NORVALE "$build/sfrtab" -o "$work/reg.dat" "$1"); then
    fail "sfrtab $1: status $?: $out"
  elif [ -n "$out" ]; then
    fail "sfrtab $1 reported: $out"
  fi
}

# import HEADER LABEL SFRIMPORT-ARGUMENTS...: answers 1 for a header that
# declares no register, which is then skipped.
import() {
  local header=$1 label=$2 status=0
  shift 2
  "$build/sfrimport" -o "$work/$label.def" "$@" 2>"$work/$label.err" || status=$?
  if [ $status -ne 0 ]; then
    if [ "$(cat "$work/$label.err")" = "$NONE" ] && ! has_declarations "$header"; then
      return 1
    fi
    fail "sfrimport $label: status $status"
    sed 's/^/  /' "$work/$label.err" | tail -5
    return 0
  fi
  check_build "$work/$label.def"
  return 0
}

imported=0 preprocessed=0 skipped=() not_preprocessed=()
for header in "$headers"/*.h; do
  name=$(basename "$header" .h)
  if ! import "$header" "$name" "$header"; then
    skipped+=("$name")
    continue
  fi
  imported=$((imported + 1))
  # __SDCC picks the compiler's branch of the portable headers.
  if ! cpp -D__SDCC -I "$headers" "$header" >"$work/$name.i" 2>/dev/null; then
    not_preprocessed+=("$name")
    continue
  fi
  import "$header" "$name.i" - <"$work/$name.i" || true
  if grep -q '^<stdin>:' "$work/$name.i.err"; then
    fail "sfrimport on the preprocessed $name.h names standard input:"
    grep '^<stdin>:' "$work/$name.i.err" | head -3
  fi
  preprocessed=$((preprocessed + 1))
done

echo "imported $imported headers, $preprocessed of them also through cpp"
echo "declaring no register: ${skipped[*]:-none}"
echo "cpp refused without further definitions: ${not_preprocessed[*]:-none}"
[ "$imported" -gt 0 ] || fail "no header imported"
[ $failed = 0 ] && echo "sdcc headers: every import and build clean"
exit $failed
