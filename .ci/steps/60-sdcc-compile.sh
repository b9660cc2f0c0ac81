#!/usr/bin/env bash
# A real compiler reads the headers of sfrdump --header=sdcc: Debian's sdcc
# compiles a small C file against the header of each bundled part, and the
# assembler output of the compiler must place every SFR and SFR bit of the
# part's register data file at its address, and nothing else.  The expected
# registers come from sfrdump's plain listing, not from the header.
#
#   .ci/steps/60-sdcc-compile.sh [BUILD]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:-build}" && pwd)

source .ci/lib.sh
install_missing_packages sdcc
start_checks

# The value of hex digits, in either case (awk has no function for it).
HEX_VALUE='
  function hex_value(digits,    value, i) {
    value = 0
    for (i = 1; i <= length(digits); i++)
      value = value * 16 + index("0123456789abcdef",
                                 tolower(substr(digits, i, 1))) - 1
    return value
  }'

# "KIND NAME ADDRESS" for each SFR and SFR bit of the listing ("0D0H"), the
# address in decimal.
listed_registers() {
  "$build/sfrdump" "$1" | awk "$HEX_VALUE"'
    $3 == "SFR" || $3 == "SFRBIT" {
      print ($3 == "SFR" ? "sfr" : "sbit"), $2,
            hex_value(substr($4, 1, length($4) - 1))
    }' | sort
}

# The same from the compiler: "_NAME = 0x0090" lines, under the comments
# that open the sections of special function registers and bits.
compiled_registers() {
  awk "$HEX_VALUE"'
    /^; special function registers/ { kind = "sfr"; next }
    /^; special function bits/ { kind = "sbit"; next }
    /^; / { kind = "" }
    kind != "" && $2 == "=" && $1 ~ /^_/ && $3 ~ /^0x/ {
      print kind, substr($1, 2), hex_value(substr($3, 3))
    }' "$1" | sort
}

for def in defs/*.def; do
  part=$(basename "$def" .def)
  dir=$work/$part
  mkdir "$dir"
  (cd "$dir" && COPYRIGHT=NORVALE "$build/sfrtab" "$OLDPWD/$def" -o "$part.dat") ||
    { fail "$part: sfrtab failed"; continue; }
  "$build/sfrdump" --header=sdcc "$dir/$part.dat" >"$dir/$part.h" ||
    { fail "$part: sfrdump --header=sdcc failed"; continue; }
  printf '#include "%s.h"\n\nvoid main(void) {}\n' "$part" >"$dir/main.c"
  if ! (cd "$dir" && sdcc -mmcs51 -c main.c) >"$dir/sdcc.out" 2>&1; then
    fail "$part: sdcc failed:"; cat "$dir/sdcc.out"; continue
  fi
  [ -s "$dir/sdcc.out" ] && { fail "$part: sdcc said:"; cat "$dir/sdcc.out"; }
  listed_registers "$dir/$part.dat" >"$dir/listed"
  compiled_registers "$dir/main.asm" >"$dir/compiled"
  [ -s "$dir/listed" ] || fail "$part: no registers listed"
  if diff "$dir/listed" "$dir/compiled" >"$dir/diff"; then
    echo "$part: $(wc -l <"$dir/listed") registers where the compiler puts them"
  else
    fail "$part: the compiler places registers elsewhere (listed <, compiled >):"
    head -20 "$dir/diff"
  fi
done
exit $failed
