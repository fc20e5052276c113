// A JPEG decoded for the screen in a process of its own, beside libjpeg-turbo's own djpeg
// decoding the same file at the same scale (-scale M/8, written to /dev/null): wall time,
// processor time and peak memory of each, the peak above each program's own decoding of a
// tiny file. The picture benchmark starts itself with --decode-one for our side.
//
// A child's peak (ru_maxrss) counts the pages of the process it was started from, which
// survive into it until it starts its program: a small fresh process (the benchmark started
// again with --measured) starts each measured program and reports its figures.
#pragma once
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

struct ChildRun {
  bool ok = false;
  double seconds = 0, cpuSeconds = 0, megabytes = 0;
};

// Runs `argv` (argv[0] is found on the PATH) with its output thrown away. The child is
// spawned, not forked: a forked child would start with this process's resident pages and
// count them in its peak.
inline ChildRun RunChild(const std::vector<std::string>& argv) {
  ChildRun run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) != child) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  run.megabytes = usage.ru_maxrss / 1024.0;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// What --measured prints: the figures of the run of the rest of its command line.
inline int ReportMeasuredRun(int argc, char** argv) {
  const ChildRun run = RunChild(std::vector<std::string>(argv, argv + argc));
  std::printf("%d %.6f %.6f %.3f\n", run.ok ? 1 : 0, run.seconds, run.cpuSeconds, run.megabytes);
  return 0;
}

// Runs `argv` through `self --measured`, and reads back its figures.
inline ChildRun RunMeasured(const std::string& self, const std::vector<std::string>& argv) {
  std::string command = "'" + self + "' --measured";
  for (const std::string& a : argv) command += " '" + a + "'";
  ChildRun run;
  FILE* out = popen(command.c_str(), "r");
  if (!out) return run;
  int ok = 0;
  if (std::fscanf(out, "%d %lf %lf %lf", &ok, &run.seconds, &run.cpuSeconds, &run.megabytes) == 4) run.ok = ok == 1;
  pclose(out);
  return run;
}

// The best of `runs` runs (times and peak each at their least).
inline ChildRun BestChildRun(const std::string& self, const std::vector<std::string>& argv, int runs) {
  ChildRun best;
  for (int i = 0; i < runs; ++i) {
    const ChildRun run = RunMeasured(self, argv);
    if (i == 0) {
      best = run;
      continue;
    }
    best.ok = best.ok && run.ok;
    best.seconds = std::min(best.seconds, run.seconds);
    best.cpuSeconds = std::min(best.cpuSeconds, run.cpuSeconds);
    best.megabytes = std::min(best.megabytes, run.megabytes);
  }
  return best;
}

}  // namespace bench
