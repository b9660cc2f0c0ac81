#!/usr/bin/env bash
# Checks that every #include "..." under a source folder points down the
# order in which the modules are built:
#
#   report, rules, input, output, table, reader, regfile, deftext, slips,
#   then the programs: driver, dump, import
#
# A module includes its own headers and those of the modules before it.  The
# programs include nothing of each other, and nothing includes driver.  A
# folder that is not in the order fails too, so that a new module has to be
# given its place.  Prints one line for each wrong arrow and exits 1 if
# there is any.
set -u
shopt -s globstar nullglob
src=${1:?usage: check_layers.sh SOURCE_FOLDER}
cd "$src" || exit 2

order=(report rules input output table reader regfile deftext slips)
programs=(driver dump import)

# The place of a module in the order; the programs share the last one.
rank_of() {
  local i
  for i in "${!order[@]}"; do
    [ "${order[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  for i in "${programs[@]}"; do
    [ "$i" = "$1" ] && { echo "${#order[@]}"; return; }
  done
}

# What is wrong with the arrow from module $1 to module $2, if anything.
judge() {
  local from=$1 to=$2 from_rank to_rank
  [ "$from" = "$to" ] && return
  to_rank=$(rank_of "$to")
  [ -n "$to_rank" ] || { echo "$to is not in the order"; return; }
  [ "$to" = driver ] && { echo "nothing includes driver"; return; }
  from_rank=$(rank_of "$from")
  if [ "$to_rank" -gt "$from_rank" ]; then
    echo "$to comes after $from"
  elif [ "$to_rank" -eq "$from_rank" ]; then
    echo "the programs $from and $to include nothing of each other"
  fi
}

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)"'
problems=$(
  for file in **/*.h **/*.cpp; do
    module=${file%%/*}
    if [ "$module" = "$file" ]; then
      echo "$file: lies in no module"
      continue
    elif [ -z "$(rank_of "$module")" ]; then
      echo "$file: $module is not in the order"
      continue
    fi
    while IFS= read -r line; do
      [[ $line =~ $include ]] || continue
      target=${BASH_REMATCH[1]}
      [[ $target == */* ]] || continue  # a header beside the file
      why=$(judge "$module" "${target%%/*}")
      [ -z "$why" ] || echo "$file: includes \"$target\": $why"
    done < "$file"
  done | LC_ALL=C sort
)
[ -z "$problems" ] && exit 0
echo "$problems"
exit 1
