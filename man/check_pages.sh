#!/usr/bin/env bash
# Checks the manual pages as the build makes them: groff formats them
# without a warning, none is left with a placeholder, every message that
# sfrtab's sources can report is described in sfrtab.1, and every message of
# sfrimport in sfrimport.1.
# Usage: check_pages.sh SOURCE-DIR PAGE-DIR.  Exit status 77 (skipped)
# without groff.
set -u
root=$1 pages=$2
command -v groff >/dev/null || { echo "groff is not installed"; exit 77; }
failed=0

for source in "$root"/man/*.1; do
  page=$pages/$(basename "$source")
  [ -f "$page" ] || { echo "FAIL: the build made no $page"; failed=1; continue; }
  warnings=$(groff -ww -t -man -z "$page" 2>&1)
  [ -z "$warnings" ] || { echo "FAIL: $page: $warnings"; failed=1; }
  ! grep -n '@[A-Z_]*@' "$page" || { echo "FAIL: $page keeps a placeholder"; failed=1; }
done

# One line per paragraph, no hyphenation and no formatting, so that a
# message can be looked for as a whole.
text=$(groff -t -man -Tascii -rLL=2000n -rHY=0 -P-cbou "$pages/sfrtab.1")

# The messages every sfrtab has, and those its sources report besides.
messages() {
  cat <<'LIST'
can't open '%s' for reading
can't open '%s' for writing
write error
write_error
read error
can't allocate memory for strings
out of memory
line too long
invalid register name '%s'
redefinition of register '%s' ignored
multiple defined register '%s'
missing directive
unknown directive '%s'
missing value
invalid value %s
invalid SFR-address
invalid SFRBIT-address
extra characters on line
output file '%s' is also an input file
user abort
LIST
  find "$root/src" -name '*.cpp' ! -name '*_test.cpp' -print0 |
    xargs -0 grep -ho 'report_\(fatal\|error\|warning\)("[^"]*"' |
    sed 's/^[^"]*"//; s/"$//' | grep -vx '%s'
}

# Fails unless the page (made text) describes every message on standard input.
check_messages() {  # page-name text
  local message pattern
  while IFS= read -r message; do
    pattern=$(printf '%s' "$message" | sed 's/[][\.*^$+?(){}|]/\\&/g; s/%s/.+/g; s/%d/[0-9]+/g')
    grep -Eq -- "$pattern" <<<"$2" ||
      { echo "FAIL: $1 does not describe \"$message\""; failed=1; }
  done
}
check_messages sfrtab.1 "$text" < <(messages | sort -u)

# sfrimport's messages, whole or as the pieces it puts together.
check_messages sfrimport.1 \
  "$(groff -t -man -Tascii -rLL=2000n -rHY=0 -P-cbou "$pages/sfrimport.1")" <<'LIST'
'%s' left out: %s
not a valid register name
name too long for a definition line
not an SFR address (%s)
not an SFR bit address (%s)
declared before at %s with address %s, here %s
declared before at %s as an SFR
the same name as '%s' (%s) in upper case
its address is not a constant
the SFR of the bit
its bit number
macros are not expanded: import with --preprocess
no macro of that name is defined (-D NAME=VALUE defines one)
malformed constant '%s': '%s' is not a %s digit or an integer suffix
malformed constant '%s': no %s digit after its prefix
an %s declaration without a name; left out
is its name a macro defined as nothing?
missing ';' before '%s'
%s declarations without an address left out (%s): the header may have been preprocessed for another compiler
%s: cannot run the C preprocessor '%s': %s
%s: the C preprocessor '%s' ended with status %s
%s: the C preprocessor '%s' was killed by signal %s
%s: the output of the C preprocessor '%s' is larger than %s MiB
missing macro name for -%s
'%s' is no SFR declared before
'%s' is not an SFR
bit number %s is not 0 to 7
the SFR at %s is not bit-addressable
the SFR of the bit is not at an SFR address (%s)
'%s' is not a number
no address
more than an address after the directive
an unreadable %s declaration; left out
included file '%s' not found
included file '%s' is not a regular file; not read
include cycle: '%s' is being read already; not read again
includes nested more than %d deep: '%s' not read
#include not followed: no "FILE" or <FILE>
unterminated comment; the rest of the file is not read
NUL byte, read as a blank: is this a text file?
no register declaration found in the inputs; nothing written
every declaration was left out; nothing written
--strict: %s warning
-Werror: %s slip
unknown warning option '%s'
output file '%s' is also an input file; nothing written
write error: %s
out of memory
user abort
unrecognized option '%s'
invalid option -- '%s'
option '%s' doesn't allow an argument
option requires an argument -- '%s'
invalid language '%s' for -x (c or asm)
missing file operand
LIST
exit $failed
