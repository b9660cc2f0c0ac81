#!/usr/bin/env bash
# Shows that check_build.sh fails where it must: on a bundled file with a
# wrong address, and on a file that makes sfrtab warn.
# Usage: check_build_test.sh SFRTAB DEFS-DIR
set -u
sfrtab=$1 defs=$(cd "$2" && pwd)
checker=$defs/check_build.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# expect CASE STATUS EXPECTED-REPORT FILE [LINES]: compares the whole
# report, or only its first LINES lines.
expect() {
  local actual status
  actual=$("$checker" "$sfrtab" "$4")
  status=$?
  [ $# -lt 5 ] || actual=$(echo "$actual" | head -n "$5")
  if [ "$actual" != "$3" ] || [ "$status" != "$2" ]; then
    echo "FAIL: $1 (status $status, expected $2)"
    diff <(echo "$3") <(echo "$actual")
    failed=1
  fi
}

# TCON moved onto T2CON's byte: the definitions are still written as read,
# but the address is not the one every 8052 has.
mkdir "$scratch/moved"
sed 's/^TCON       DATA  88H /TCON       DATA  0C0H/' "$defs/8052.def" \
  >"$scratch/moved/8052.def"
expect moved 1 "FAIL: 8052: TCON is '2 192', expected '2 136'" \
  "$scratch/moved/8052.def"

# A built-in name: sfrtab warns, and a bundled file must build silently.
mkdir "$scratch/warns"
{ cat "$defs/8051.def"; echo "PSW DATA 0D0H"; } >"$scratch/warns/8051.def"
line=$(wc -l <"$scratch/warns/8051.def")
# (The report goes on to say that PSW is not written as a user register.)
expect warns 1 "FAIL: 8051: sfrtab printed: WARNING: $scratch/warns/8051.def, line $line: redefinition of register 'PSW' ignored" \
  "$scratch/warns/8051.def" 1

exit $failed
