#!/usr/bin/env bash
# Builds each definition file and checks sfrdump's two pictures of it,
# --map and --bits, against sfrdump's plain listing of the same file:
#   - no line is longer than 80 characters;
#   - every word of a row starts where a column of the heading starts;
#   - the words are exactly the names the listing gives, each whole and
#     at its address: in --map every SFR, in --bits every SFR at a multiple
#     of 8 and every SFR bit.
# Usage: check_pictures.sh SFRTAB SFRDUMP FILE.def...
# Exit status 0 when every file passes, 1 otherwise.
set -u
[ $# -ge 3 ] || { echo "usage: check_pictures.sh SFRTAB SFRDUMP FILE.def..." >&2; exit 2; }
sfrtab=$1 sfrdump=$2
shift 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# From the listing: "S AA NAME" for each SFR, "B AA NAME" for each SFR bit,
# AA the address in two hex digits.
names_of_listing() {
  awk '$3 == "SFR" || $3 == "SFRBIT" {
         v = $4; sub(/H$/, "", v); sub(/^0+/, "", v); v = substr("00" v, length(v) + 1)
         print ($3 == "SFR" ? "S" : "B"), v, $2
       }'
}

# What a picture shows, in the same form, or "FAIL: ..." lines.  The
# heading's words name the columns: +0 to +7 in --map, SFR and 7 to 0 in
# --bits.
names_of_picture() {  # map|bits
  awk -v mode="$1" '
    function hex(h) { return index("0123456789ABCDEF", h) - 1 }
    function hex2(v) { return sprintf("%02X", v) }
    length($0) > 80 { print "FAIL: line of " length($0) " characters: " $0 }
    NR == 1 {
      for (p = 1; p <= length($0); p++) {
        if (substr($0, p, 1) == " " || (p > 1 && substr($0, p - 1, 1) != " ")) continue
        word = substr($0, p); sub(/ .*/, "", word); sub(/\*$/, "", word)
        column[p] = word
      }
      next
    }
    /^\* bit-addressable$/ && mode == "map" { next }
    {
      start = 1
      if ($0 ~ /^[0-9A-F][0-9A-F]H/) { row = hex(substr($0, 1, 1)) * 16 + hex(substr($0, 2, 1)); start = 4 }
      for (p = start; p <= length($0); p++) {
        if (substr($0, p, 1) == " " || (p > 1 && substr($0, p - 1, 1) != " ")) continue
        word = substr($0, p); sub(/ .*/, "", word)
        if (!(p in column)) { print "FAIL: " word " begins in no column: " $0; continue }
        c = column[p]
        if (mode == "map") print "S", hex2(row + substr(c, 2)), word
        else if (c == "SFR") print "S", hex2(row), word
        else print "B", hex2(row + c), word
      }
    }'
}

for file in "$@"; do
  base=$(basename "$file" .def)
  out=$scratch/$base
  if ! COPYRIGHT=NORVALE "$sfrtab" "$file" -o "$out.dat" >/dev/null ||
     ! "$sfrdump" "$out.dat" | names_of_listing >"$out.listed"; then
    echo "FAIL: $base: cannot build or list it"; failed=1; continue
  fi
  for mode in map bits; do
    if [ $mode = map ]; then
      grep '^S' "$out.listed"
    else
      awk '$1 == "B" || index("08", substr($2, 2)) > 0' "$out.listed"
    fi | sort >"$out.$mode.expected"
    "$sfrdump" --$mode "$out.dat" | names_of_picture $mode >"$out.$mode.shown"
    if grep -q '^FAIL' "$out.$mode.shown"; then
      sed "s/^FAIL: /FAIL: $base --$mode: /" "$out.$mode.shown" | grep '^FAIL'
      failed=1
    fi
    grep -v '^FAIL' "$out.$mode.shown" | sort >"$out.$mode.sorted"
    diff "$out.$mode.expected" "$out.$mode.sorted" >"$out.$mode.diff" || {
      echo "FAIL: $base --$mode: names differ from the listing (listed <, shown >):"
      head -20 "$out.$mode.diff"; failed=1; }
  done
done
exit $failed
