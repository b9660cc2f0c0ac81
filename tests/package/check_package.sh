#!/usr/bin/env bash
# Installs the build into a scratch prefix and builds a small project against
# the package with the generator given: the register data file and its header
# come from a header that includes another and from a definition file; a
# second build has no work; a change to the included header or to the
# definition file makes both again, and a change to the header alone.  The
# header is read through the preprocessor with the project's DEFINES, so
# its conditionals choose the register and the included header reaches the
# dependencies through the preprocessor.
#
#   check_package.sh BUILD_DIR GENERATOR
set -u
build=$1 generator=$2
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null || exit 1
cp -a "$here/project" "$work/project"
cmake -S "$work/project" -B "$work/build" -G "$generator" \
  -DCMAKE_PREFIX_PATH="$work/prefix" >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; exit 1; }

# Builds and prints which of the products were made again.
build_and_list() {
  local before=() after=() product i
  local products=(reg.dat regs.h registers.import.def)
  for product in "${products[@]}"; do
    before+=("$(stat -c %y "$work/build/$product" 2>/dev/null)")
  done
  cmake --build "$work/build" >"$work/build.log" 2>&1 ||
    { cat "$work/build.log"; fail "the build failed"; return; }
  for i in "${!products[@]}"; do
    after=$(stat -c %y "$work/build/${products[$i]}" 2>/dev/null)
    [ "$after" != "${before[$i]}" ] && printf ' %s' "${products[$i]}"
  done
  echo
}

check() {  # what expected actual
  [ "$2" = "$3" ] || fail "$1: made again:$3, expected:$2"
}

check "first build" " reg.dat regs.h registers.import.def" "$(build_and_list)"
check "second build" "" "$(build_and_list)"
if [ "$generator" = Ninja ]; then
  no_work=$(cd "$work/build" && ninja -n)
  [ "$no_work" = "ninja: no work to do." ] || fail "ninja -n: $no_work"
fi
touch "$work/project/include/sub/timer.h"
check "included header touched" " reg.dat regs.h registers.import.def" \
  "$(build_and_list)"
touch "$work/project/extra.def"
check "definition file touched" " reg.dat regs.h" "$(build_and_list)"
check "then nothing" "" "$(build_and_list)"

header=$(grep -c '^__s' "$work/build/regs.h")
[ "$header" = 10 ] || fail "regs.h declares $header registers, expected 10"
for line in '#ifndef REGS_H' '__sfr __at (0xC8) T2CON;' '__sfr __at (0xE8) P4;' \
    '__sfr __at (0xF8) P5;' '__sfr __at (0xD8) WDCON;'; do
  grep -qxF "$line" "$work/build/regs.h" || fail "regs.h lacks: $line"
done
grep -qF '__sbit __at (0xCA) TR2;' "$work/build/regs.h" ||
  fail "regs.h lacks TR2"
exit $failed
