# Helpers for the cmd scripts of end-to-end cases: . "$CASE/../../lib.sh"

# Waits (up to 10 s) until process $1 runs sfrtab or sfrimport and sleeps in
# a blocking call, so that a signal sent next finds it blocked.
wait_until_blocked() {
  local pid=$1 tries=0 state
  while [ $tries -lt 1000 ]; do
    state=$(sed -n 's/^[^)]*) \(.\).*/\1/p' /proc/"$pid"/stat 2>/dev/null)
    case $(readlink /proc/"$pid"/exe 2>/dev/null) in
      # Under valgrind (.ci/steps/40-valgrind.sh) a program runs as its client.
      */sfrtab | */sfrimport | */memcheck-*-linux)
        [ "$state" = S ] && return 0 ;;
    esac
    sleep 0.01
    tries=$((tries + 1))
  done
  echo "process $pid never blocked" >&2
  return 1
}
