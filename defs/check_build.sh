#!/usr/bin/env bash
# Builds each definition file with sfrtab and checks the register data file
# it writes:
#   - sfrtab ends with status 0 and prints nothing (no warning either);
#   - the file holds the predefined registers and every definition of the
#     definition file, each once, with its kind and address;
#   - the registers listed below sit where the datasheets put them.  The
#     list is kept apart from the definition files on purpose: it is a
#     second, independent statement of the well-known addresses.
# Usage: check_build.sh SFRTAB FILE.def...
# Exit status 0 when every file passes, 1 otherwise.
set -u
[ $# -ge 2 ] || { echo "usage: check_build.sh SFRTAB FILE.def..." >&2; exit 2; }
sfrtab=$1
shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0

# Known registers: WHERE NAME KIND ADDRESS, several to a line, separated by
# "|".  WHERE is a file name without ".def", or a group: "all" files, "std"
# (those with the 8051's IP at 0B8H: all but sab80c515), "x52" (those with
# the 8052's timer 2: 8052, at89s52, p89v51rd2, stc89c52).  KIND is DATA or
# BIT, or "-" for a name the file must not define.
known_registers() {
  cat <<'EOF'
all SP DATA 81 | all DPL DATA 82 | all DPH DATA 83 | all PSW DATA D0
all B DATA F0 | all ACC DATA E0 | all PCON DATA 87
all P0 DATA 80 | all P1 DATA 90 | all P2 DATA A0 | all P3 DATA B0
all RD BIT B7 | all WR BIT B6 | all T1 BIT B5 | all T0 BIT B4
all INT1 BIT B3 | all INT0 BIT B2 | all TXD BIT B1 | all RXD BIT B0
all TCON DATA 88 | all TMOD DATA 89 | all TL0 DATA 8A | all TL1 DATA 8B
all TH0 DATA 8C | all TH1 DATA 8D
all TF1 BIT 8F | all TR1 BIT 8E | all TF0 BIT 8D | all TR0 BIT 8C
all IE1 BIT 8B | all IT1 BIT 8A | all IE0 BIT 89 | all IT0 BIT 88
all SCON DATA 98 | all SBUF DATA 99
all SM0 BIT 9F | all SM1 BIT 9E | all SM2 BIT 9D | all REN BIT 9C
all TB8 BIT 9B | all RB8 BIT 9A | all TI BIT 99 | all RI BIT 98
all CY BIT D7 | all AC BIT D6 | all F0 BIT D5 | all RS1 BIT D4
all RS0 BIT D3 | all OV BIT D2 | all P BIT D0
all IE DATA A8 | all EA BIT AF | all ES BIT AC | all ET1 BIT AB
all EX1 BIT AA | all ET0 BIT A9 | all EX0 BIT A8
std IP DATA B8 | std PS BIT BC | std PT1 BIT BB | std PX1 BIT BA
std PT0 BIT B9 | std PX0 BIT B8
8051 T2CON - 0 | 8051 ET2 - 0 | 8051 T2 - 0 | 8051 F1 - 0
x52 T2CON DATA C8 | x52 RCAP2L DATA CA | x52 RCAP2H DATA CB
x52 TL2 DATA CC | x52 TH2 DATA CD
x52 TF2 BIT CF | x52 EXF2 BIT CE | x52 RCLK BIT CD | x52 TCLK BIT CC
x52 EXEN2 BIT CB | x52 TR2 BIT CA | x52 C_T2 BIT C9 | x52 CP_RL2 BIT C8
x52 ET2 BIT AD | x52 PT2 BIT BD | x52 T2 BIT 90 | x52 T2EX BIT 91
8052 T2MOD - 0 | at89s52 T2MOD DATA C9 | p89v51rd2 T2MOD DATA C9
stc89c52 T2MOD DATA C9
at89s52 AUXR DATA 8E | at89s52 AUXR1 DATA A2 | at89s52 WDTRST DATA A6
at89s52 DP0L DATA 82 | at89s52 DP0H DATA 83 | at89s52 DP1L DATA 84
at89s52 DP1H DATA 85 | at89s52 SCK BIT 97 | at89s52 MISO BIT 96
at89s52 MOSI BIT 95
p89v51rd2 IEN0 DATA A8 | p89v51rd2 IP0 DATA B8 | p89v51rd2 IP0H DATA B7
p89v51rd2 IEN1 DATA E8 | p89v51rd2 IP1 DATA F8 | p89v51rd2 IP1H DATA F7
p89v51rd2 EC BIT AE | p89v51rd2 PPC BIT BE | p89v51rd2 EBO BIT EB
p89v51rd2 PBO BIT FB | p89v51rd2 F1 BIT D1
p89v51rd2 CCON DATA D8 | p89v51rd2 CMOD DATA D9 | p89v51rd2 CL DATA E9
p89v51rd2 CH DATA F9 | p89v51rd2 CCAPM0 DATA DA | p89v51rd2 CCAPM4 DATA DE
p89v51rd2 CCAP0L DATA EA | p89v51rd2 CCAP4L DATA EE
p89v51rd2 CCAP0H DATA FA | p89v51rd2 CCAP4H DATA FE
p89v51rd2 CF BIT DF | p89v51rd2 CR BIT DE | p89v51rd2 CCF0 BIT D8
p89v51rd2 CCF4 BIT DC | p89v51rd2 ECI BIT 92 | p89v51rd2 CEX0 BIT 93
p89v51rd2 CEX4 BIT 97
p89v51rd2 SPCR DATA D5 | p89v51rd2 SPSR DATA AA | p89v51rd2 SPDAT DATA 86
p89v51rd2 WDTC DATA C0 | p89v51rd2 WDTD DATA 85 | p89v51rd2 SWDT BIT C0
p89v51rd2 WDOUT BIT C4 | p89v51rd2 FCF DATA B1 | p89v51rd2 FST DATA B6
p89v51rd2 AUXR DATA 8E | p89v51rd2 AUXR1 DATA A2 | p89v51rd2 FE BIT 9F
p89v51rd2 SADDR DATA A9 | p89v51rd2 SADEN DATA B9
stc89c52 P4 DATA E8 | stc89c52 INT2 BIT EB | stc89c52 INT3 BIT EA
stc89c52 XICON DATA C0 | stc89c52 IT2 BIT C0 | stc89c52 PX3 BIT C7
stc89c52 IPH DATA B7 | stc89c52 WDT_CONTR DATA E1 | stc89c52 FE BIT 9F
stc89c52 ISP_DATA DATA E2 | stc89c52 ISP_ADDRH DATA E3
stc89c52 ISP_ADDRL DATA E4 | stc89c52 ISP_CMD DATA E5
stc89c52 ISP_TRIG DATA E6 | stc89c52 ISP_CONTR DATA E7
stc89c52 AUXR DATA 8E | stc89c52 AUXR1 DATA A2
stc89c52 SADDR DATA A9 | stc89c52 SADEN DATA B9
sab80c515 IP - 0 | sab80c515 PS - 0 | sab80c515 T2MOD - 0
sab80c515 IEN0 DATA A8 | sab80c515 EAL BIT AF | sab80c515 WDT BIT AE
sab80c515 IEN1 DATA B8 | sab80c515 EADC BIT B8 | sab80c515 SWDT BIT BE
sab80c515 EXEN2 BIT BF | sab80c515 IP0 DATA A9 | sab80c515 IP1 DATA B9
sab80c515 IRCON DATA C0 | sab80c515 IADC BIT C0 | sab80c515 TF2 BIT C6
sab80c515 EXF2 BIT C7 | sab80c515 T2CON DATA C8 | sab80c515 T2I0 BIT C8
sab80c515 T2PS BIT CF | sab80c515 CRCL DATA CA | sab80c515 CRCH DATA CB
sab80c515 TL2 DATA CC | sab80c515 TH2 DATA CD | sab80c515 CCEN DATA C1
sab80c515 CCL1 DATA C2 | sab80c515 CCH3 DATA C7
sab80c515 ADCON DATA D8 | sab80c515 BD BIT DF | sab80c515 MX0 BIT D8
sab80c515 ADDAT DATA D9 | sab80c515 DAPR DATA DA | sab80c515 P6 DATA DB
sab80c515 P4 DATA E8 | sab80c515 P5 DATA F8 | sab80c515 F1 BIT D1
sab80c515 T2 BIT 97 | sab80c515 T2EX BIT 95 | sab80c515 INT2 BIT 94
sab80c515 INT3 BIT 90 | sab80c515 CC0 BIT 90 | sab80c515 INT6 BIT 93
EOF
}

# Prints the registers of a register data file, one "NAME KIND VALUE" line
# each (kind and value in decimal), or "corrupt: REASON" and nothing else.
decode_register_file() {
  od -An -v -tu1 "$1" | awk '
    { for (i = 1; i <= NF; i++) byte[n++] = $i + 0 }
    function number(at, size,    v, k) {
      v = 0
      for (k = size - 1; k >= 0; k--) v = v * 256 + byte[at + k]
      return v
    }
    END {
      if (n < 11 || byte[0] != 81 || byte[1] != 81 || byte[2] != 2) {
        print "corrupt: bad header"; exit
      }
      count = number(3, 4); name_bytes = number(7, 4)
      if (n != 11 + name_bytes + 3 * count) { print "corrupt: size"; exit }
      at = 11
      for (r = 0; r < count; r++) {
        if (byte[at] != 36) { print "corrupt: name table"; exit }
        name = ""
        for (at++; at < 11 + name_bytes && byte[at] != 0; at++)
          name = name sprintf("%c", byte[at])
        names[r] = name; at++
      }
      if (at != 11 + name_bytes) { print "corrupt: name table size"; exit }
      for (r = 0; r < count; r++) {
        print names[r], byte[at], number(at + 1, 2)
        at += 3
      }
    }'
}

# The definitions of a definition file, as "NAME KIND VALUE" lines.
definitions_of() {
  awk '
    /^[ \t]*(;|$)/ { next }
    {
      digits = "0123456789ABCDEF"; v = 0
      for (i = 1; i < length($3); i++)
        v = v * 16 + index(digits, substr($3, i, 1)) - 1
      print $1, ($2 == "DATA" ? 2 : 3), v
    }' "$1"
}

fail() { echo "FAIL: $base: $*"; failed=1; }

check_known_registers() {  # base name, decoded registers
  local files name kind address expected actual
  known_registers | tr '|' '\n' | while read -r files name kind address; do
    [ -n "$files" ] || continue
    case $files in
      all) ;;
      std) [ "$1" != sab80c515 ] || continue ;;
      x52) case $1 in 8052|at89s52|p89v51rd2|stc89c52) ;; *) continue ;; esac ;;
      *) [ "$files" = "$1" ] || continue ;;
    esac
    actual=$(awk -v n="$name" '$1 == n { print $2, $3 }' "$2")
    case $kind in
      -) expected= ;;
      DATA) expected="2 $((16#$address))" ;;
      BIT) expected="3 $((16#$address))" ;;
    esac
    [ "$actual" = "$expected" ] ||
      echo "FAIL: $1: $name is '${actual:-undefined}', expected '${expected:-undefined}'"
  done
}

for file in "$@"; do
  file=$(cd "$(dirname "$file")" && pwd)/$(basename "$file")
  base=$(basename "$file" .def)
  out=$scratch/$base
  (cd "$scratch" && COPYRIGHT=NORVALE "$sfrtab" "$file" -o "$base.dat" \
     >"$out.stdout" 2>"$out.stderr")
  status=$?
  [ "$status" = 0 ] || fail "sfrtab ended with status $status"
  [ -s "$out.stdout" ] && fail "sfrtab printed: $(head -3 "$out.stdout")"
  [ -s "$out.stderr" ] && fail "sfrtab wrote to stderr: $(head -3 "$out.stderr")"
  [ -f "$out.dat" ] || { fail "no register data file"; continue; }

  decode_register_file "$out.dat" >"$out.registers"
  grep -q '^corrupt' "$out.registers" && fail "$(cat "$out.registers")"
  # 31 predefined registers first, then the file's, each name once.
  definitions_of "$file" | sort >"$out.expected"
  tail -n +32 "$out.registers" | sort >"$out.actual"
  diff "$out.expected" "$out.actual" >"$out.diff" ||
    fail "registers differ from the definitions (expected <, written >):
$(head -20 "$out.diff")"
  [ "$(cut -d' ' -f1 "$out.registers" | sort | uniq -d)" = "" ] ||
    fail "a name is written twice"
  problems=$(check_known_registers "$base" "$out.registers")
  [ -z "$problems" ] || { echo "$problems"; failed=1; }
done
exit $failed
