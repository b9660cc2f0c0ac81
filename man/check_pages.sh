#!/usr/bin/env bash
# Checks the manual pages as the build makes them: groff formats them
# without a warning, none is left with a placeholder, and every message that
# sfrtab's sources can report is described in sfrtab.1.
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

while IFS= read -r message; do
  pattern=$(printf '%s' "$message" | sed 's/[][\.*^$+?(){}|]/\\&/g; s/%s/.+/g; s/%d/[0-9]+/g')
  grep -Eq -- "$pattern" <<<"$text" ||
    { echo "FAIL: sfrtab.1 does not describe \"$message\""; failed=1; }
done < <(messages | sort -u)
exit $failed
