#!/usr/bin/env bash
# A smoke run of the fuzz targets: built with clang and libFuzzer, each run
# for FUZZ_SECONDS (default 60) at the same time.  Any crash, leak, timeout
# or broken property fails the step; the input is kept in
# build-fuzzers/fuzz-artifacts/ and belongs under tests/fuzz/ once fixed.
set -euo pipefail
cd "$(dirname "$0")/../.."

# clang's libFuzzer and sanitizer runtimes come in a package that clang only
# recommends.
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, long) { return 0; }' \
  >"$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cpp" \
       -o "$probe/probe" 2>/dev/null; then
  source .ci/lib.sh
  install_missing_packages libclang-rt-dev
fi

CXX=clang++ cmake -S . -B build-fuzzers -G Ninja -DSFRTAB_WERROR=ON \
  -DSFRTAB_FUZZ=ON -DSFRTAB_TESTS=OFF
cmake --build build-fuzzers -j "$(nproc)"
fuzz/run_fuzzers.sh build-fuzzers "${FUZZ_SECONDS:-60}"
