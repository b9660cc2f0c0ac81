#!/usr/bin/env bash
# A smoke run of the fuzz targets: built with clang and libFuzzer, each run
# for FUZZ_SECONDS (default 60) at the same time.  Any crash, leak, timeout
# or broken property fails the step; the input is kept in
# build-fuzzers/fuzz-artifacts/ and belongs under tests/fuzz/ once fixed.
set -euo pipefail
cd "$(dirname "$0")/../.."

CXX=clang++ cmake -S . -B build-fuzzers -G Ninja -DSFRTAB_WERROR=ON \
  -DSFRTAB_FUZZ=ON -DSFRTAB_TESTS=OFF
cmake --build build-fuzzers -j "$(nproc)"
fuzz/run_fuzzers.sh build-fuzzers "${FUZZ_SECONDS:-60}"
