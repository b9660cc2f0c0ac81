#!/usr/bin/env bash
# Times sfrtab on generated definition files of 1k to 10M definitions against
# `wc -l` over the same file twice (what the two reading passes cannot do
# without), sfrdump on the 1M-register output, sfrimport on a generated C
# header of 1M declarations against sfrtab building the same registers,
# sfrtab and sfrimport on 200k names crafted to collide in the old index
# hashes against 200k plain ones, and one run on a bundled definition file
# against `cp` of the register data file it writes (both create a file) and
# /bin/true.  Prints markdown tables for bench/RESULTS.md.
#
#   bench/run.sh [BUILD_DIR [WORK_DIR]]
#
# BUILD_DIR (default build/) must hold sfrtab, gen_definitions and
# measure_runs; sfrdump, sfrimport with gen_header, and the crafted names of
# gen_colliding are timed when they are there.  WORK_DIR (default
# BUILD_DIR/bench-data) keeps the generated files, which are made once, and
# the outputs.  SIZES, IMPORT_SIZE, COLLIDE_SIZE, REPEATS and
# STARTUP_REPEATS override the defaults below; SIZES= IMPORT_SIZE=
# COLLIDE_SIZE= times the start-up alone.  COMPARE_WITH=DIR compares every
# output with the file of the same name in DIR (the WORK_DIR of an earlier
# run), byte for byte.  Times are medians of REPEATS runs; memory is the
# largest peak resident set of any run.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
work=${2:-$build/bench-data}
sizes=${SIZES-1000 100000 1000000 2000000 10000000}
repeats=${REPEATS:-5}
startup_repeats=${STARTUP_REPEATS:-2000}
bundled=$root/defs/8052.def

for tool in sfrtab gen_definitions measure_runs; do
  [[ -x $build/$tool ]] || { echo "run.sh: no $build/$tool; build first" >&2; exit 1; }
done
mkdir -p "$work"

# measure REPEATS COMMAND... -> sets wall user sys rss_mib
measure() {
  local line
  line=$("$build/measure_runs" "$@")
  wall=$(sed 's/.*wall=\([^ ]*\).*/\1/' <<<"$line")
  user=$(sed 's/.*user=\([^ ]*\).*/\1/' <<<"$line")
  sys=$(sed 's/.*sys=\([^ ]*\).*/\1/' <<<"$line")
  rss_mib=$(sed 's/.*maxrss_kib=\([^ ]*\).*/\1/' <<<"$line" | awk '{printf "%.1f", $1 / 1024}')
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "Machine: $(nproc) cores, $(uname -sr), $(date -u '+%Y-%m-%d %H:%M UTC')," \
     "load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Compiler flags: see $build/CMakeCache.txt (CMAKE_BUILD_TYPE=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt"))"
echo
declare -A sfrtab_wall
if [[ -n $sizes ]]; then
  echo "| definitions | file MiB | sfrtab wall s | user s | sys s | peak MiB | wc -l x2 wall s | sfrtab / wc |"
  echo "|---:|---:|---:|---:|---:|---:|---:|---:|"
fi
for n in $sizes; do
  input=$work/defs-$n.def
  output=$work/reg-$n.dat
  if [[ ! -s $input ]]; then
    "$build/gen_definitions" "$n" >"$input.tmp" && mv "$input.tmp" "$input"
  fi
  cat "$input" >/dev/null  # into the page cache before anything is timed
  r=$repeats
  (( n >= 10000000 && r > 3 )) && r=3
  measure "$r" "$build/sfrtab" "$input" -o "$output"
  sfrtab_wall[$n]=$wall
  mib=$(stat -L -c %s "$input" | awk '{printf "%.1f", $1 / 1048576}')
  row="| $n | $mib | $wall | $user | $sys | $rss_mib"
  measure "$r" wc -l "$input" "$input"
  echo "$row | $wall | $(ratio "${sfrtab_wall[$n]}" "$wall") |"
done
[[ -z $sizes ]] || echo
for n in 2000000 10000000; do
  if [[ -n ${sfrtab_wall[1000000]:-} && -n ${sfrtab_wall[$n]:-} ]]; then
    echo "time($((n / 1000000))M) / time(1M) = $(ratio "${sfrtab_wall[$n]}" "${sfrtab_wall[1000000]}")"
    echo
  fi
done

if [[ -x $build/sfrdump && -n ${sfrtab_wall[1000000]:-} ]]; then
  measure "$repeats" "$build/sfrdump" "$work/reg-1000000.dat"
  echo "sfrdump on the 1M-register file: wall $wall s, user $user s, peak $rss_mib MiB;" \
       "sfrdump / sfrtab = $(ratio "$wall" "${sfrtab_wall[1000000]}")"
  echo
fi

# sfrimport on a generated C header against sfrtab building the same
# registers, from sfrimport's own output.
import_size=${IMPORT_SIZE-1000000}
if [[ -x $build/sfrimport && -x $build/gen_header && -n $import_size ]]; then
  header=$work/header-$import_size.h
  imported=$work/imported-$import_size.def
  if [[ ! -s $header ]]; then
    "$build/gen_header" "$import_size" >"$header.tmp" && mv "$header.tmp" "$header"
  fi
  cat "$header" >/dev/null
  measure "$repeats" "$build/sfrimport" -o "$imported" "$header"
  import_wall=$wall import_user=$user import_sys=$sys import_rss=$rss_mib
  measure "$repeats" "$build/sfrtab" "$imported" -o "$work/reg-imported-$import_size.dat"
  echo "| $import_size declarations | file MiB | wall s | user s | sys s | peak MiB |"
  echo "|---|---:|---:|---:|---:|---:|"
  echo "| sfrimport, the header | $(stat -L -c %s "$header" | awk '{printf "%.1f", $1 / 1048576}')" \
       "| $import_wall | $import_user | $import_sys | $import_rss |"
  echo "| sfrtab, the same registers | $(stat -L -c %s "$imported" | awk '{printf "%.1f", $1 / 1048576}')" \
       "| $wall | $user | $sys | $rss_mib |"
  echo
  echo "sfrimport / sfrtab = $(ratio "$import_wall" "$wall")"
  if [[ -n ${sfrtab_wall[$import_size]:-} ]]; then
    echo "sfrimport / sfrtab on the generated $import_size definitions =" \
         "$(ratio "$import_wall" "${sfrtab_wall[$import_size]}")"
  fi
  echo
fi

# Names crafted against the old unseeded index hashes (bench/gen_colliding.cpp)
# against as many plain names of the same kind: the seeded index must not let
# them cost more than three times as much.
collide_size=${COLLIDE_SIZE-200000}
if [[ -x $build/gen_colliding && -n $collide_size ]]; then
  echo "| $collide_size names | plain wall s | crafted wall s | crafted / plain |"
  echo "|---|---:|---:|---:|"
  for form in definitions header; do
    tool=sfrtab ext=def
    [[ $form == header ]] && tool=sfrimport ext=h
    [[ -x $build/$tool ]] || continue
    for kind in plain crafted; do
      input=$work/$kind-$collide_size.$ext
      if [[ ! -s $input ]]; then
        "$build/gen_colliding" "$form" "$kind" "$collide_size" >"$input.tmp" &&
          mv "$input.tmp" "$input"
      fi
      if [[ $tool == sfrtab ]]; then
        measure "$repeats" "$build/sfrtab" "$input" -o "$work/reg-$kind-$collide_size.dat"
      else
        measure "$repeats" "$build/sfrimport" -o "$work/$kind-$collide_size-imported.def" "$input"
      fi
      declare "${kind}_wall=$wall"
    done
    echo "| $tool | $plain_wall | $crafted_wall | $(ratio "$crafted_wall" "$plain_wall") |"
  done
  echo
fi

# Without the bundled file, a generated one of the same size stands in.
if [[ ! -f $bundled ]]; then
  bundled=$work/defs-100.def
  "$build/gen_definitions" 100 >"$bundled"
fi
measure "$startup_repeats" /bin/true
true_wall=$wall true_user=$user true_sys=$sys true_rss=$rss_mib
measure "$startup_repeats" "$build/sfrtab" "$bundled" -o "$work/reg-bundled.dat"
sfrtab_start=$wall sfrtab_row="| $wall | $user | $sys | $rss_mib |"
# cp makes its copy afresh each time, as sfrtab makes its output.
measure "$startup_repeats" cp --remove-destination "$work/reg-bundled.dat" \
  "$work/copy-bundled.dat"
echo "| $startup_repeats runs, median | wall s | user s | sys s | peak MiB |"
echo "|---|---:|---:|---:|---:|"
echo "| /bin/true | $true_wall | $true_user | $true_sys | $true_rss |"
echo "| cp of the register data file | $wall | $user | $sys | $rss_mib |"
echo "| sfrtab ${bundled#"$root/"} $sfrtab_row"
echo
echo "sfrtab / cp = $(ratio "$sfrtab_start" "$wall"), sfrtab / true = $(ratio "$sfrtab_start" "$true_wall")"
rm -f "$work/copy-bundled.dat"
echo
echo "Outputs (sha256):"
(cd "$work" && sha256sum reg-*.dat)
if [[ -n ${COMPARE_WITH:-} ]]; then
  for output in "$work"/reg-*.dat; do
    if cmp -s "$output" "$COMPARE_WITH/${output##*/}"; then
      echo "${output##*/}: identical to $COMPARE_WITH/${output##*/}"
    else
      echo "${output##*/}: DIFFERS from $COMPARE_WITH/${output##*/}"
    fi
  done
fi
