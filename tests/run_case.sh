#!/usr/bin/env bash
# Runs one end-to-end case and compares what the programs did with what the
# case expects, literally.
#
# A case is a folder:
#   cmd          shell commands, run in a scratch folder holding a copy of in/;
#                $SFRTAB, $SFRDUMP and $SFRIMPORT name the programs, $CASE the
#                case folder.
#                COPYRIGHT is set to the quiet value unless cmd changes it.
#   in/          input files (optional)
#   stdout       expected standard output (absent: must be empty)
#   stderr       expected standard error (absent: must be empty)
#   status       expected exit status of cmd (absent: 0)
#   files/       files the scratch folder must hold afterwards, byte for byte;
#                NAME.hex holds the bytes of NAME as hex pairs, '#' comments
#   any_files    when present, other files may be left in the scratch folder;
#                otherwise it must hold exactly in/ and files/ afterwards
#   needs_root   when present, the case changes owners: run by any other user
#                it is skipped (status 77) with a message saying so
set -u
shopt -s nullglob
sfrtab=$1 sfrdump=$2 sfrimport=$3 case_dir=$(cd "$4" && pwd)
if [ -e "$case_dir/needs_root" ] && [ "$(id -u)" != 0 ]; then
  echo "SKIP: ${case_dir##*/e2e/} changes owners and needs root"
  exit 77
fi
scratch=$(mktemp -d)
trap 'chmod -R u+rwx "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT
[ -d "$case_dir/in" ] && cp -a "$case_dir/in/." "$scratch/"

(cd "$scratch" && COPYRIGHT=NORVALE SFRTAB=$sfrtab SFRDUMP=$sfrdump SFRIMPORT=$sfrimport \
   CASE=$case_dir \
   bash "$case_dir/cmd" >"$scratch.stdout" 2>"$scratch.stderr" </dev/null)
status=$?
failed=0
fail() { echo "FAIL: $*"; failed=1; }

compare_text() {  # expected-file actual-file what
  local expected=$1
  [ -f "$expected" ] || expected=/dev/null
  if ! cmp -s "$expected" "$2"; then
    fail "$3 differs (expected, then actual):"
    diff <(od -c "$expected") <(od -c "$2") | head -40
  fi
}
compare_text "$case_dir/stdout" "$scratch.stdout" stdout
compare_text "$case_dir/stderr" "$scratch.stderr" stderr
rm -f "$scratch.stdout" "$scratch.stderr"

expected_status=0
[ -f "$case_dir/status" ] && expected_status=$(cat "$case_dir/status")
[ "$status" = "$expected_status" ] || fail "status $status, expected $expected_status"

hex_of() { od -An -v -tx1 "$1" | tr -s ' \n' '\n\n' | sed '/^$/d'; }
hex_text() { sed 's/#.*//' "$1" | tr -cs '0-9a-fA-F' '\n' | sed '/^$/d' |
             tr 'A-F' 'a-f' | fold -w2; }

expected_names=()
if [ -d "$case_dir/files" ]; then
  for f in "$case_dir/files"/*; do
    name=$(basename "$f")
    case $name in
      *.hex) name=${name%.hex}
             if [ ! -f "$scratch/$name" ]; then fail "no file $name"
             elif ! diff <(hex_text "$f") <(hex_of "$scratch/$name") >/dev/null; then
               fail "bytes of $name differ (expected, then actual):"
               diff <(hex_text "$f") <(hex_of "$scratch/$name") | head -20
             fi ;;
      *) if [ ! -f "$scratch/$name" ]; then fail "no file $name"
         elif ! cmp -s "$f" "$scratch/$name"; then fail "bytes of $name differ"; fi ;;
    esac
    expected_names+=("$name")
  done
fi
if [ ! -e "$case_dir/any_files" ]; then
  for f in "$case_dir/in"/* "$case_dir/in"/.[!.]*; do
    expected_names+=("$(basename "$f")")
  done
  want=$(printf '%s\n' "${expected_names[@]}" | sed '/^$/d' | sort -u)
  have=$(cd "$scratch" && ls -A | sort)
  if [ "$want" != "$have" ]; then
    fail "scratch folder holds other files than expected:"
    diff <(echo "$want") <(echo "$have")
  fi
fi
exit $failed
