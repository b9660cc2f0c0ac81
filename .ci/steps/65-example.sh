#!/usr/bin/env bash
# The example firmware of examples/firmware, built with Debian's sdcc
# against the CMake package installed into a scratch prefix: the part's
# header of sdcc-libraries becomes reg.dat and regs.h, and main.c, which
# uses registers and bits of regs.h, is linked into an Intel hex image.
#
#   .ci/steps/65-example.sh [BUILD]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:-build}" && pwd)

source .ci/lib.sh
install_missing_packages cmake ninja-build sdcc sdcc-libraries
start_checks

cmake --install "$build" --prefix "$work/prefix" >/dev/null
cmake -S examples/firmware -B "$work/firmware" -G Ninja \
  -DCMAKE_PREFIX_PATH="$work/prefix"
cmake --build "$work/firmware"

image=$work/firmware/blink.ihx
[ -s "$image" ] || fail "no image blink.ihx"
[ "$(tail -n 1 "$image" | tr -d '\r')" = ":00000001FF" ] ||
  fail "blink.ihx does not end with the end-of-file record"
for declaration in '__sbit __at (0x90) LED;' '__sfr __at (0xCD) TH2;'; do
  grep -qF "$declaration" "$work/firmware/regs.h" ||
    fail "regs.h lacks: $declaration"
done
no_work=$(cd "$work/firmware" && ninja -n)
[ "$no_work" = "ninja: no work to do." ] || fail "a second build has work: $no_work"
[ $failed -eq 0 ] && echo "example firmware built: $(wc -l <"$image") lines of Intel hex"
exit $failed
