#!/usr/bin/env bash
# The round trip of the C headers: for each register data file, each header
# of sfrdump --header (both dialects) read back by sfrimport and built with
# sfrtab gives a file with the same registers (sfrdump --diff: status 0),
# and that file's header is the first header byte for byte, so that a second
# round gives the same bytes again.  The first round's bytes may differ in
# order only: sfrtab keeps the registers of one hash bucket in the order of
# their definition, and the header lists them by address.
#
#   header_round_trip.sh SFRTAB SFRDUMP SFRIMPORT INPUT...
#
# An INPUT is a register data file (.dat), or a definition file (.def) that
# sfrtab builds first.  Exit status 0 when every input passes, 1 otherwise.
set -u
[ $# -ge 4 ] ||
  { echo "usage: header_round_trip.sh SFRTAB SFRDUMP SFRIMPORT INPUT..." >&2; exit 2; }
absolute() { (cd "$(dirname "$1")" && echo "$PWD/$(basename "$1")"); }
sfrtab=$(absolute "$1") sfrdump=$(absolute "$2") sfrimport=$(absolute "$3")
shift 3
# A header sfrdump writes keeps every slip of the registers it was made
# from; --strict here is about the form of the header, not about them.
NO_SLIP_RULES=(-Wno-bit-without-sfr -Wno-pin-name -Wno-core-map
  -Wno-numbered-siblings -Wno-near-names -Wno-bit-in-other-sfr -Wno-port-shared
  -Wno-name-clash)
work=$(mktemp -d)
[ -d "$work" ] || exit 1
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $name: $*"; failed=1; }

# Builds NAME.def in the current folder into NAME.dat; sfrtab must not say a
# word.
build() {
  COPYRIGHT=NORVALE "$sfrtab" "$1.def" -o "$1.dat" >build.out 2>&1 &&
    [ ! -s build.out ] || { fail "sfrtab on $PWD/$1.def: $(head -3 build.out)"; return 1; }
}

# One dialect, in a folder of its own below the input's, where the file has
# the same name, so that the two headers can be the same bytes.
round_trip() {  # dialect
  local dialect=$1 first=$work/$name
  mkdir "$first/$dialect" && cd "$first/$dialect" || return 1
  (cd "$first" && "$sfrdump" --header="$dialect" "$name.dat") >"$name.h" ||
    { fail "--header=$dialect failed"; return 1; }
  "$sfrimport" --strict "${NO_SLIP_RULES[@]}" -o "$name.def" "$name.h" 2>import.err ||
    { fail "sfrimport --strict of the $dialect header: $(head -3 import.err)"; return 1; }
  build "$name" || return 1
  "$sfrdump" --diff "$first/$name.dat" "$name.dat" >diff.out
  local status=$?
  [ $status = 0 ] ||
    { fail "$dialect header: other registers (status $status):"; head -20 diff.out; return 1; }
  [ ! -s diff.out ] || grep -qx 'same registers, in a different order' diff.out ||
    fail "$dialect header: unexpected comparison: $(head -3 diff.out)"
  "$sfrdump" --header="$dialect" "$name.dat" | cmp -s - "$name.h" ||
    fail "$dialect header: the second round writes another header"
}

for input in "$@"; do
  name=$(basename "$input")
  name=${name%.*}
  mkdir "$work/$name" || { fail "given twice"; continue; }
  case $input in
    *.def) cp "$input" "$work/$name/$name.def" &&
             (cd "$work/$name" && build "$name") || continue ;;
    *) cp "$input" "$work/$name/$name.dat" || { fail "cannot copy $input"; continue; } ;;
  esac
  for dialect in sdcc sfr; do (round_trip "$dialect") || failed=1; done
done
[ $failed = 0 ] && echo "$# files: both headers give the same registers back"
exit $failed
