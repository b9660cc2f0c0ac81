// Runs a command a number of times and prints the median wall time, user
// time and system time of one run and the largest peak resident set size of
// any run, from the kernel's own accounting of each child (wait4).  The
// command's standard input is /dev/null and its output goes to /dev/null, so
// a terminal costs nothing; a run that does not exit with status 0 stops the
// measurement.
//
//   measure_runs REPEATS COMMAND [ARG...]
//   -> wall=0.012345 user=0.010000 sys=0.002000 maxrss_kib=1234 runs=REPEATS

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

extern char** environ;

namespace {

struct Run {
  double wall = 0;
  double user = 0;
  double sys = 0;
  long maxrss_kib = 0;
};

double seconds(const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; }

double now() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

bool run_once(char** command, const posix_spawn_file_actions_t* quiet,
              Run* run) {
  double start = now();
  pid_t pid = 0;
  int failed = posix_spawnp(&pid, command[0], quiet, nullptr, command, environ);
  if (failed) {
    std::fprintf(stderr, "measure_runs: cannot start %s\n", command[0]);
    return false;
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) {
    std::perror("measure_runs: wait4");
    return false;
  }
  run->wall = now() - start;
  run->user = seconds(usage.ru_utime);
  run->sys = seconds(usage.ru_stime);
  run->maxrss_kib = usage.ru_maxrss;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "measure_runs: %s did not exit with status 0\n",
                 command[0]);
    return false;
  }
  return true;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool quiet_actions(posix_spawn_file_actions_t* actions) {
  return posix_spawn_file_actions_init(actions) == 0 &&
         posix_spawn_file_actions_addopen(actions, 0, "/dev/null", O_RDONLY, 0) == 0 &&
         posix_spawn_file_actions_addopen(actions, 1, "/dev/null", O_WRONLY, 0) == 0 &&
         posix_spawn_file_actions_adddup2(actions, 1, 2) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  int repeats = argc > 2 ? std::atoi(argv[1]) : 0;
  if (repeats < 1) {
    std::fprintf(stderr, "usage: measure_runs REPEATS COMMAND [ARG...]\n");
    return 2;
  }
  posix_spawn_file_actions_t quiet;
  if (!quiet_actions(&quiet)) {
    std::fprintf(stderr, "measure_runs: cannot set up the child's files\n");
    return 1;
  }
  std::vector<double> wall, user, sys;
  long maxrss_kib = 0;
  for (int i = 0; i < repeats; ++i) {
    Run run;
    if (!run_once(argv + 2, &quiet, &run)) return 1;
    wall.push_back(run.wall);
    user.push_back(run.user);
    sys.push_back(run.sys);
    maxrss_kib = std::max(maxrss_kib, run.maxrss_kib);
  }
  std::printf("wall=%.6f user=%.6f sys=%.6f maxrss_kib=%ld runs=%d\n",
              median(wall), median(user), median(sys), maxrss_kib, repeats);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
