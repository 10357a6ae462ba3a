// Copyright 2026 The gap_report authors.
//
// What the end-to-end tables share beside the fixtures: the messages the
// program says, where a run's output goes and what it ended with, how the
// program's bytes reach its streams, the kernel a row forces, and a
// comparison that shows where two outputs part.
//
//   GAP_REPORT_CRLF=1      standard output and error are text mode (the Windows
//                          build): each LF the program writes comes out as CR LF

#ifndef GAP_REPORT_TESTS_END_TO_END_SUPPORT_H_
#define GAP_REPORT_TESTS_END_TO_END_SUPPORT_H_

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "fixtures.h"

// The lines said when a run cannot go on, as both modes say them.
constexpr char kCannotOpen[] = "Can not open the file !!\n";
constexpr char kCannotRead[] = "Can not read the file !!\n";
constexpr char kCannotWrite[] = "Can not write the report !!\n";
constexpr char kCannotWritePage[] = "Can not write the page !!\n";

/// What the argument mode says, after the log's path, of a log it cannot open.
inline std::string cannot_open_because(const std::string& why) {
  return "Can not open the file !! (" + why + ")\n";
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GAP_REPORT_TESTS_UNDER_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define GAP_REPORT_TESTS_UNDER_ASAN 1
#endif

/// Whether the tests, and so the program they run, are built with
/// AddressSanitizer, whose shadow memory takes far more address space than a
/// `ulimit -v` of a few MiB leaves: a run under such a limit cannot start.
#ifdef GAP_REPORT_TESTS_UNDER_ASAN
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

/// How long a run of the program may take before it counts as hung.
constexpr auto kRunLimit = std::chrono::seconds(60);

/// Where the program's standard output goes.
enum class Output {
  kFile,         ///< standard output is a file, read back afterwards
  kFull,         ///< standard output is /dev/full: every write fails, as on a full disk
  kClosed,       ///< standard output is closed
  kWorkFile,     ///< standard output is out.txt in the working folder (> out.txt)
  kAppendWork,   ///< standard output is appended to out.txt there (>> out.txt)
  kAppendToLog,  ///< standard output is appended to the log's own file (>> the log)
};

/// How a run ended, and what it wrote.
struct Outcome {
  std::optional<int> status;
  std::string out;
  std::string err;
};

/// Sets an environment variable for the programs started while it lives, or
/// leaves it as it is when `value` is empty; then puts back what was there
/// before.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
    if (value.empty()) return;
    const char* before = std::getenv(name);
    if (before != nullptr) before_ = before;
    setenv(name, value.c_str(), 1);
    changed_ = true;
  }
  ~ScopedEnvironment() {
    if (!changed_) return;
    if (before_) {
      setenv(name_, before_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> before_;
  bool changed_ = false;
};

/// The program is the Windows build: its standard streams are text mode, and
/// "/?" asks for the help.
inline bool windows_program() {
  const char* crlf = std::getenv("GAP_REPORT_CRLF");
  return crlf != nullptr && std::string(crlf) == "1";
}

/// `bytes` as they reach a stream: in text mode each LF becomes CR LF, while a
/// CR on its own stays as it is.
inline std::string as_written(const std::string& bytes) {
  if (!windows_program()) return bytes;
  std::string out;
  for (char c : bytes) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

/// Shows bytes with the control bytes escaped, at most `limit` of them.
inline std::string escaped(const std::string& bytes, size_t from, size_t limit) {
  std::string out;
  for (size_t i = from; i < bytes.size() && i < from + limit; ++i) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c >= 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out.push_back(static_cast<char>(c));
    }
  }
  return out;
}

/// Byte-exact comparison that names the first difference instead of printing
/// outputs that may be hundreds of KiB long.
inline ::testing::AssertionResult same_bytes(const char* expected_expr, const char* actual_expr,
                                             const std::string& expected,
                                             const std::string& actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
    ++at;
  size_t from = at > 60 ? at - 60 : 0;
  return ::testing::AssertionFailure()
         << actual_expr << " differs from " << expected_expr << " at byte " << at << " (sizes "
         << actual.size() << " and " << expected.size() << ")\n  expected: ..."
         << escaped(expected, from, 160) << "\n    actual: ..." << escaped(actual, from, 160);
}

/// `row`, run with GAP_REPORT_KERNEL set to `kernel`.
template <typename Row>
Row with_kernel(const char* kernel, Row row) {
  row.kernel = kernel;
  return row;
}

#endif  // GAP_REPORT_TESTS_END_TO_END_SUPPORT_H_
