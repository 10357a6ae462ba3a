// Copyright 2026 The gap_report authors.
//
// The metrics files the tests write, read by Prometheus' own checker,
// `promtool check metrics` (Debian's prometheus package), where it is
// installed.

#ifndef GAP_REPORT_TESTS_PROMTOOL_CHECK_H_
#define GAP_REPORT_TESTS_PROMTOOL_CHECK_H_

#include <cstdio>
#include <cstdlib>
#include <string>

/// Whether promtool is on the PATH.
inline bool promtool_installed() {
  return std::system("command -v promtool >/dev/null 2>&1") == 0;
}

/// What a test that needs promtool says when it is missing.
inline constexpr char kPromtoolMissing[] =
    "promtool is not installed (Debian's prometheus; tools/install-deps metrics)";

/// What `promtool check metrics` says of the metrics in the file `path`, and
/// its status: "" and 0 for metrics it finds well formed, naming included.
inline std::string promtool_complaints(const std::string& path, int* status) {
  const std::string command = "promtool check metrics < '" + path + "' 2>&1";
  std::string said;
  std::FILE* out = popen(command.c_str(), "r");
  if (out == nullptr) {
    *status = -1;
    return "popen failed";
  }
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, out)) > 0;)
    said.append(buffer, got);
  *status = pclose(out);
  return said;
}

/// A gtest assertion: `path` holds metrics that promtool takes without a word.
#define EXPECT_PROMTOOL_TAKES(path)                                                  \
  do {                                                                               \
    int promtool_status = 0;                                                         \
    const std::string promtool_said = promtool_complaints((path), &promtool_status); \
    EXPECT_EQ(promtool_status, 0) << promtool_said;                                  \
    EXPECT_EQ(promtool_said, "") << "promtool check metrics on " << (path);          \
  } while (false)

#endif  // GAP_REPORT_TESTS_PROMTOOL_CHECK_H_
