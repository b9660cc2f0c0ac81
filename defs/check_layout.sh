#!/usr/bin/env bash
# Checks the text of definition files against the rules the bundled files
# keep, and prints one line per problem as "FILE:LINE: message":
#   - a definition line is NAME DIRECTIVE ADDRESS [; comment], in aligned
#     columns, with the address in hex as 80H..0FFH (a leading 0 before a
#     letter, two digits, upper case);
#   - no name is defined twice, and none is one that sfrtab predefines;
#   - every bit lies in an SFR byte whose address is divisible by 8 and that
#     the file defines or sfrtab predefines;
#   - names of one kind share an address only when all but one of them say
#     "(alias of NAME)" in their comment, naming the one that does not;
#   - the file opens with a comment naming itself and names its sources.
# Exit status 0 when no file has a problem, 1 otherwise.
set -u
[ $# -gt 0 ] || { echo "usage: check_layout.sh FILE.def..." >&2; exit 2; }

awk '
BEGIN {
  split("A C DPTR PC VSP FP VFP R0 R1 R2 R3 R4 R5 R6 R7 R01 R23 R45 R67 " \
        "R0123 R4567 _PC _SP _VSP _FP _VFP SP DPL DPH PSW B", names, " ")
  for (i in names) predefined[names[i]] = 1
  # The predefined SFRs, as DATA registers of every file.
  split("SP 129 DPL 130 DPH 131 PSW 208 B 240", sfrs, " ")
  for (i = 1; i in sfrs; i += 2) builtin_sfr[sfrs[i]] = sfrs[i + 1]
  failed = 0
}

function problem(line, text) {
  printf "%s:%d: %s\n", FILENAME, line, text
  failed = 1
}

function hex_value(word,    digits, v, i) {
  digits = "0123456789ABCDEF"
  v = 0
  for (i = 1; i < length(word); i++)
    v = v * 16 + index(digits, substr(word, i, 1)) - 1
  return v
}

function start_file(    n) {
  file_count++
  for (n in defined) delete defined[n]
  for (n in kind_of) delete kind_of[n]
  for (n in value_of) delete value_of[n]
  for (n in alias_of) delete alias_of[n]
  for (n in line_of) delete line_of[n]
  order_count = 0
  for (n in builtin_sfr) {
    kind_of[n] = "DATA"; value_of[n] = builtin_sfr[n]; line_of[n] = 0
    order[++order_count] = n
  }
  directive_column = address_column = 0
  saw_sources = 0
  base = FILENAME; sub(/.*\//, "", base)
}

function end_file() {
  if (!saw_sources) problem(1, "no \"Sources:\" in the header comment")
  check_bits()
  check_shared_addresses()
}

function check_bits(    i, n, byte) {
  for (i = 1; i <= order_count; i++) {
    n = order[i]
    if (kind_of[n] != "BIT") continue
    byte = value_of[n] - value_of[n] % 8
    if (!(byte_name(byte)))
      problem(line_of[n], sprintf("bit %s lies in byte %s, which is not " \
              "a bit-addressable SFR of the file", n, address_text(byte)))
  }
}

function byte_name(byte,    i, n) {
  for (i = 1; i <= order_count; i++) {
    n = order[i]
    if (kind_of[n] == "DATA" && value_of[n] == byte) return n
  }
  return ""
}

# The address as the files write it: 80H, 0A0H.
function address_text(value,    text) {
  text = sprintf("%02XH", value)
  return text ~ /^[A-F]/ ? "0" text : text
}

function check_shared_addresses(    i, n, key, target) {
  for (key in primary) delete primary[key]
  for (i = 1; i <= order_count; i++) {
    n = order[i]
    if (n in alias_of) continue
    key = kind_of[n] SUBSEP value_of[n]
    if (key in primary)
      problem(line_of[n], sprintf("%s shares its address with %s without " \
              "saying \"(alias of NAME)\"", n, primary[key]))
    else
      primary[key] = n
  }
  for (i = 1; i <= order_count; i++) {
    n = order[i]
    if (!(n in alias_of)) continue
    target = alias_of[n]
    if (!(target in kind_of) || kind_of[target] != kind_of[n] ||
        value_of[target] != value_of[n])
      problem(line_of[n], sprintf("%s is marked as an alias of %s, which " \
              "is not a %s at the same address", n, target, kind_of[n]))
    else if (target in alias_of)
      problem(line_of[n], sprintf("%s is an alias of %s, itself an alias",
              n, target))
  }
}

FNR == 1 {
  if (file_count) end_file()
  start_file()
  if (index($0, "; " base ": ") != 1)
    problem(FNR, "the first line does not begin with \"; " base ": \"")
}

/^; *Sources:/ { saw_sources = 1 }

/^[ \t]*(;|$)/ { next }

{
  text = $0
  comment = ""
  if ((i = index(text, ";")) > 0) {
    comment = substr(text, i)
    text = substr(text, 1, i - 1)
  }
  if (!match(text, /^[A-Z_][A-Z0-9_]* +(DATA|BIT) +[0-9A-F]+H *$/)) {
    problem(FNR, "not NAME DATA|BIT ADDRESS in upper case: " $0)
    next
  }
  split(text, word, / +/)
  name = word[1]; directive = word[2]; address = word[3]
  match(text, /^[A-Z_][A-Z0-9_]* +/)
  column = RLENGTH + 1
  if (!directive_column) directive_column = column
  else if (column != directive_column)
    problem(FNR, "directive not in the column of the first definition")
  sub(/ +$/, "", text)
  column = length(text) - length(address) + 1
  if (!address_column) address_column = column
  else if (column != address_column)
    problem(FNR, "address not in the column of the first definition")
  if (address !~ /^(0[A-F][0-9A-F]|[89][0-9A-F])H$/) {
    problem(FNR, "address " address " is not written as 80H..0FFH")
    next
  }
  if (name in predefined) {
    problem(FNR, name " is predefined by sfrtab")
    next
  }
  if (name in kind_of) {
    problem(FNR, name " is defined twice")
    next
  }
  kind_of[name] = directive
  value_of[name] = hex_value(address)
  line_of[name] = FNR
  order[++order_count] = name
  if (match(comment, /\(alias of [A-Z_][A-Z0-9_]*\)/))
    alias_of[name] = substr(comment, RSTART + 10, RLENGTH - 11)
}

END {
  if (file_count) end_file()
  exit failed
}
' "$@" | sort -t: -k1,1 -k2,2n -s
exit "${PIPESTATUS[0]}"
