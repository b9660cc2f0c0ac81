#!/usr/bin/env bash
# Runs the libFuzzer targets of a build made with -DSFRTAB_FUZZ=ON, all at
# once, each for the given number of seconds, and prints the executions of
# each.  Fails when a target finds a crash, a leak, a timeout or a broken
# property; the input is then in BUILD/fuzz-artifacts/.
#
#   fuzz/run_fuzzers.sh BUILD SECONDS [TARGET...]
#
# TARGET is definitions, number, regfile or import (default: all four).  The
# corpus of each target lives in BUILD/fuzz-corpus/TARGET/ and grows from run
# to run; it is seeded from defs/, the end-to-end inputs under tests/e2e/,
# the seeds in fuzz/corpus/ and the kept inputs in tests/fuzz/.  Extra libFuzzer
# options can be given in FUZZ_OPTIONS (for example "-jobs=8 -workers=8").
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
seconds=$2
shift 2
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(definitions number regfile import)
corpus=$build/fuzz-corpus
artifacts=$build/fuzz-artifacts
mkdir -p "$artifacts"

add_seed() {  # target file
  [ -f "$2" ] || return 0
  cp "$2" "$corpus/$1/seed-$(cksum <"$2" | tr ' ' -)"
}

seed_definitions() {
  local f
  for f in "$root"/defs/*.def "$root"/tests/e2e/*/*/in/* \
           "$root"/tests/fuzz/definitions/*; do
    add_seed definitions "$f"
  done
}

# The value words of every definition line, with the directive's letter in
# front as fuzz_number takes them.
seed_number() {
  local f word n=0
  for f in "$root"/fuzz/corpus/number/* "$root"/tests/fuzz/number/*; do
    add_seed number "$f"
  done
  cat "$root"/defs/*.def |
    awk 'NF >= 3 && $1 !~ /^;/ { print (toupper($2) == "BIT" ? "B" : "D") $3 }' |
    sort -u | while read -r word; do
      printf '%s' "$word" >"$corpus/number/word-$n"
      n=$((n + 1))
    done
}

# Register data files built from the definition files, and the kept ones.
seed_regfile() {
  local f n=0
  for f in "$root"/fuzz/corpus/regfile/* "$root"/tests/fuzz/regfile/*; do
    add_seed regfile "$f"
  done
  for f in "$root"/defs/*.def; do
    COPYRIGHT=NORVALE "$build/sfrtab" -o "$corpus/regfile/built-$n.dat" "$f" \
      >/dev/null || true
    n=$((n + 1))
  done
}

# The headers and include files of the import cases, nested ones too.
seed_import() {
  local f
  for f in "$root"/defs/*.def "$root"/fuzz/corpus/import/* \
           "$root"/tests/fuzz/import/*; do
    add_seed import "$f"
  done
  while IFS= read -r -d '' f; do
    add_seed import "$f"
  done < <(find "$root"/tests/e2e/import -path '*/in/*' -type f -print0)
}

run_target() {  # target
  local target=$1 dict=()
  [ -f "$root/fuzz/$target.dict" ] && dict=(-dict="$root/fuzz/$target.dict")
  mkdir -p "$corpus/$target"
  "seed_$target"
  # The files written while fuzzing go to a folder of the build.
  rm -rf "$build/fuzz-tmp/$target"
  mkdir -p "$build/fuzz-tmp/$target"
  TMPDIR=$build/fuzz-tmp/$target "$build/fuzz_$target" "$corpus/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$artifacts/$target-" \
    "${dict[@]}" ${FUZZ_OPTIONS:-} >"$build/fuzz-$target.log" 2>&1
}

pids=()
for target in "${targets[@]}"; do
  run_target "$target" & pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then status=ok; else status=FAILED; failed=1; fi
  # Fork mode prints no final statistics; its last status line counts too.
  runs=$( (sed -n 's/^stat::number_of_executed_units: *//p
                   s/^#\([0-9]*\): .*/\1/p' "$build/fuzz-$target.log") |
         sort -n | tail -1)
  size=$(ls "$corpus/$target" | wc -l)
  echo "fuzz_$target: $status, ${runs:-?} executions in ${seconds} s," \
       "corpus $size inputs (log: $build/fuzz-$target.log)"
  [ $status = ok ] || grep -E 'ERROR|property broken|SUMMARY|artifact' \
                        "$build/fuzz-$target.log" | head -20
done
exit $failed
