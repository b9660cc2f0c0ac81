#!/usr/bin/env bash
# Installs the build into a prefix of its own and checks that the manual
# pages installed there name the folder where the definition files went,
# and no other.
# Usage: check_installed_pages.sh BUILD-DIR
set -u
build=$1
prefix=$(mktemp -d)/opt-sfr-tab
trap 'rm -rf "$(dirname "$prefix")"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 ||
  { cat "$prefix.log"; fail "cmake --install failed"; exit 1; }
defs=$prefix/share/sfrtab/defs
[ -f "$defs/8052.def" ] || fail "no $defs/8052.def"
for page in sfrtab sfrdump sfrimport; do
  file=$prefix/share/man/man1/$page.1.gz
  [ -f "$file" ] || { fail "no $file"; continue; }
  # The folder as the page shows it: roff writes a minus sign as \-.
  text=$(gzip -dc "$file" | sed 's/\\-/-/g')
  grep -qF "$defs/8052.def" <<<"$text" || fail "$page(1) does not name $defs/8052.def"
  others=$(grep -o '[^ ]*share/sfrtab/defs' <<<"$text" | grep -vxF "$defs" | sort -u)
  [ -z "$others" ] || fail "$page(1) names another folder: $others"
done
exit $failed
