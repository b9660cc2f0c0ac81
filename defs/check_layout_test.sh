#!/usr/bin/env bash
# Feeds check_layout.sh small files that break one rule each and compares its
# report with the expected one, literally; a checker that passes everything
# fails here.
set -u
checker=$(cd "$(dirname "$0")" && pwd)/check_layout.sh
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch" || exit 1
failed=0

header() { printf '; %s: test\n; Sources: none\n' "$1"; }

# expect NAME STATUS EXPECTED-REPORT; the file NAME.def must exist.
expect() {
  local actual status
  actual=$("$checker" "$1.def")
  status=$?
  if [ "$actual" != "$3" ] || [ "$status" != "$2" ]; then
    echo "FAIL: $1 (status $status, expected $2)"
    diff <(echo "$3") <(echo "$actual")
    failed=1
  fi
}

{ header good.def; cat <<'EOF'
P1   DATA 90H  ; port 1
T2   BIT  90H  ; P1.0
CY   BIT  0D7H ; in PSW, which is built in
DP0L DATA 82H  ; (alias of DPL)
SCK  BIT  90H  ; (alias of T2)
EOF
} >good.def
expect good 0 ""

{ header syntax.def; cat <<'EOF'
p1   data 90h
P2   DATA
P3   WORD 0B0H
P4   DATA 0B0H 1
P5   DATA FFH
P6   DATA 7FH
P7   DATA 100H
EOF
} >syntax.def
expect syntax 1 "syntax.def:3: not NAME DATA|BIT ADDRESS in upper case: p1   data 90h
syntax.def:4: not NAME DATA|BIT ADDRESS in upper case: P2   DATA
syntax.def:5: not NAME DATA|BIT ADDRESS in upper case: P3   WORD 0B0H
syntax.def:6: not NAME DATA|BIT ADDRESS in upper case: P4   DATA 0B0H 1
syntax.def:7: address FFH is not written as 80H..0FFH
syntax.def:8: address 7FH is not written as 80H..0FFH
syntax.def:9: address 100H is not written as 80H..0FFH"

{ header columns.def; cat <<'EOF'
P0   DATA 80H
P1    DATA 90H
P2   DATA  0A0H
ISP_DATA DATA 0E2H
EOF
} >columns.def
expect columns 1 "columns.def:4: directive not in the column of the first definition
columns.def:4: address not in the column of the first definition
columns.def:5: address not in the column of the first definition
columns.def:6: directive not in the column of the first definition
columns.def:6: address not in the column of the first definition"

{ header names.def; cat <<'EOF'
PSW  DATA 0D0H
ACC  DATA 0E0H
ACC  DATA 0E0H
EOF
} >names.def
expect names 1 "names.def:3: PSW is predefined by sfrtab
names.def:5: ACC is defined twice"

{ header bits.def; cat <<'EOF'
SBUF DATA 99H
X    BIT  99H  ; SBUF is not bit-addressable
Y    BIT  0E1H ; no SFR at 0E0H
Z    BIT  0F7H ; B is built in
EOF
} >bits.def
expect bits 1 "bits.def:4: bit X lies in byte 98H, which is not a bit-addressable SFR of the file
bits.def:5: bit Y lies in byte 0E0H, which is not a bit-addressable SFR of the file"

{ header shared.def; cat <<'EOF'
IE   DATA 0A8H
IEN0 DATA 0A8H
DP0L DATA 82H
SM0  BIT  0A8H
FE   BIT  0A9H ; (alias of SM0)
IE2  DATA 0A8H ; (alias of IEN0)
IE3  DATA 0A8H ; (alias of IE2)
IE4  DATA 0A8H ; (alias of NONE)
EOF
} >shared.def
expect shared 1 "shared.def:4: IEN0 shares its address with IE without saying \"(alias of NAME)\"
shared.def:5: DP0L shares its address with DPL without saying \"(alias of NAME)\"
shared.def:7: FE is marked as an alias of SM0, which is not a BIT at the same address
shared.def:9: IE3 is an alias of IE2, itself an alias
shared.def:10: IE4 is marked as an alias of NONE, which is not a DATA at the same address"

printf '; another name: test\nP1   DATA 90H\n' >header.def
expect header 1 'header.def:1: the first line does not begin with "; header.def: "
header.def:1: no "Sources:" in the header comment'

exit $failed
