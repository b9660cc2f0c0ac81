#!/usr/bin/env bash
# The whole test suite of the g++ build once more under valgrind memcheck:
# every test that CTest knows, as CTest would run it, with each program
# under valgrind.  Unit tests and fuzz replays run as valgrind's client
# directly; the end-to-end cases get wrappers in place of the programs,
# so that every run of the programs in a case is checked.  A memcheck error
# or a leak "definitely lost" fails the step (still reachable memory is the
# pools' by design).
#
#   .ci/steps/40-valgrind.sh [BUILD]     (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:-build}" && pwd)

source .ci/lib.sh
install_missing_packages valgrind
start_checks
mkdir "$work/bin" "$work/logs" "$work/results"
# The cases that run a program as another user (needs_root) start the
# wrappers as that user, and its valgrind writes a log too.
chmod a+rx "$work" "$work/bin" && chmod 1777 "$work/logs"

# A memcheck error changes the exit status to 99, which no test expects.
memcheck=$work/bin/memcheck
{
  echo '#!/bin/sh'
  # No gdb server: its shared file cannot be made under a file size limit.
  echo 'exec valgrind -q --vgdb=no --error-exitcode=99 --leak-check=full \'
  echo '  --errors-for-leak-kinds=definite --show-leak-kinds=definite \'
  echo "  --log-file='$work/logs/%p.log' \"\$@\""
} >"$memcheck"
# valgrind reads the program it runs, so a case run as another user needs a
# copy that user can read: the build folder may lie in a folder of root's
# that nobody else may enter.
mkdir "$work/programs"
for program in sfrtab sfrdump sfrimport; do
  cp "$build/$program" "$work/programs/$program"
  printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$memcheck" "$work/programs/$program" \
    >"$work/bin/$program"
done
chmod a+rx "$work/programs"
chmod +x "$memcheck" "$work/bin/sfrtab" "$work/bin/sfrdump" "$work/bin/sfrimport"

# One test: its number, its working folder, its command line as CTest prints
# it (each argument in double quotes).  The output of a failed test is kept.
run_test() {
  local number=$1 dir=$2 command=$3 args
  # CTest quotes each argument but leaves '$' and '`' bare: a file name
  # that holds them (a case's "$x#.h") must reach the test as it is.
  command=${command//\$/\\\$}
  command=${command//\`/\\\`}
  eval "args=($command)"
  if [[ ${args[0]} == */run_case.sh ]]; then
    args[1]=$work/bin/sfrtab
    args[2]=$work/bin/sfrdump
    args[3]=$work/bin/sfrimport
  else
    args=("$work/bin/memcheck" "${args[@]}")
  fi
  if (cd "$dir" && "${args[@]}") >"$work/results/$number.out" 2>&1; then
    rm "$work/results/$number.out"
  fi
}
export -f run_test
export work

# Each test as a line: number, working folder, command.
ctest --test-dir "$build" -N -V | awk '
  match($0, /^[0-9]+: Test command: /) {
    n = $1 + 0; command[n] = substr($0, RLENGTH + 1); if (n > last) last = n }
  match($0, /^[0-9]+: Working Directory: /) {
    dir[$1 + 0] = substr($0, RLENGTH + 1) }
  END { for (n = 1; n <= last; n++)
          if (n in command) printf "%d\t%s\t%s\n", n, dir[n], command[n] }
' >"$work/tests"
count=$(wc -l <"$work/tests")
[ "$count" -gt 0 ] || { echo "no tests found in $build"; exit 1; }
echo "$count tests under valgrind"
while IFS=$'\t' read -r number dir command; do
  printf '%s\0%s\0%s\0' "$number" "$dir" "$command"
done <"$work/tests" |
  xargs -0 -r -n 3 -P "$(nproc)" bash -c 'run_test "$@"' _

failed=0
for result in "$work/results"/*.out; do
  [ -e "$result" ] || continue
  number=$(basename "$result" .out)
  echo "FAILED under valgrind: $(awk -F'\t' -v n="$number" '$1 == n { print $3 }' "$work/tests")"
  tail -20 "$result"
  failed=1
done
for log in "$work/logs"/*.log; do
  [ -s "$log" ] || continue
  echo "valgrind reported ($log):"
  head -40 "$log"
  failed=1
done
[ $failed = 0 ] && echo "valgrind: $count tests, no error, nothing definitely lost"
exit $failed
