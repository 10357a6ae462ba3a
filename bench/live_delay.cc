// Copyright 2026 The gap_report authors.
//
// Measures how long a reported line takes from reaching gap_report to
// reaching its standard output, in the two live forms: a log on a pipe
// (`--log -`), and a log file followed by `--watch`. It writes a line that
// ends a silence, at a random moment, and times until the report holds it;
// it also tells the processor time the program took while it waited.
//
//   live_delay pipe|watch ROUNDS PROGRAM [WORDS...]
//
// PROGRAM and WORDS start the program ("wine gap_report.exe" under Wine).

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string event_line(int minute) {
  char line[64];
  std::snprintf(line, sizeof line, "EQP %02d:%02d:00'000 MOTOR RUN OK\n", 10 + minute / 60,
                minute % 60);
  return line;
}

void append(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::app);
  out << bytes;
}

/// The processor time, in ms, of `pid` and the processes it waited for, by /proc.
long cpu_ms(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  long ticks = 0;
  for (int i = 1; i <= 17 && stat >> field; ++i) {
    if (i >= 14) ticks += std::atol(field.c_str());  // utime stime cutime cstime
  }
  return ticks * 1000 / sysconf(_SC_CLK_TCK);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: live_delay pipe|watch ROUNDS PROGRAM [WORDS...]\n");
    return 2;
  }
  const std::string mode = argv[1];
  const int rounds = std::atoi(argv[2]);
  std::vector<std::string> command(argv + 3, argv + argc);
  char folder[] = "/tmp/live_delay.XXXXXX";
  if (mkdtemp(folder) == nullptr) return 1;
  const std::string log = std::string(folder) + "/equipment.log";
  if (mode == "pipe") {
    command.insert(command.end(), {"--log", "-", "30"});
  } else {
    append(log, event_line(0));
    command.insert(command.end(), {"--watch", "--log", log, "30"});
  }

  int to_program[2], from_program[2];
  if (pipe(to_program) != 0 || pipe(from_program) != 0) return 1;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(to_program[0], 0);
    dup2(from_program[1], 1);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    close(to_program[1]);
    close(from_program[0]);
    std::vector<char*> args;
    for (std::string& word : command)
      args.push_back(word.data());
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(to_program[0]);
  close(from_program[1]);
  if (mode == "pipe") {
    const std::string first = event_line(0);
    if (write(to_program[1], first.data(), first.size()) < 0) return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // started, and idle

  std::mt19937 random(1);
  std::vector<double> delays;
  const long cpu_before = cpu_ms(pid);
  const Clock::time_point idle_from = Clock::now();
  for (int round = 1; round <= rounds; ++round) {
    const int pause_ms = 300 + static_cast<int>(random() % 400);
    std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
    const std::string line = event_line(round);
    const Clock::time_point written = Clock::now();
    if (mode == "pipe") {
      if (write(to_program[1], line.data(), line.size()) < 0) return 1;
    } else {
      append(log, line);
    }
    struct pollfd ready = {from_program[0], POLLIN, 0};
    if (poll(&ready, 1, 5000) != 1) {
      std::fprintf(stderr, "live_delay: no report within 5 s\n");
      break;
    }
    char report[4096];
    if (read(from_program[0], report, sizeof report) <= 0) break;
    delays.push_back(std::chrono::duration<double, std::milli>(Clock::now() - written).count());
  }
  const double elapsed_ms =
      std::chrono::duration<double, std::milli>(Clock::now() - idle_from).count();
  const long cpu_used = cpu_ms(pid) - cpu_before;
  kill(pid, SIGINT);
  int status;
  waitpid(pid, &status, 0);
  std::remove(log.c_str());
  rmdir(folder);
  if (delays.empty()) return 1;
  std::sort(delays.begin(), delays.end());
  std::printf(
      "  %-5s %3zu lines: delay median %6.1f ms, min %6.1f, max %6.1f; "
      "processor %ld ms in %.0f s (%.2f%%)\n",
      mode.c_str(), delays.size(), delays[delays.size() / 2], delays.front(), delays.back(),
      cpu_used, elapsed_ms / 1000, 100.0 * cpu_used / elapsed_ms);
  return 0;
}
