// Copyright 2026 The gap_report authors.

#include "outputs/metrics_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#ifndef _WIN32
#include "promtool_check.h"
#endif

namespace {

namespace fs = std::filesystem;

// Checks that a metrics file on disk holds just what metrics_text() gives, and when a watch should
// write it again. The fixture gives each test a folder named after it, and a small helper builds
// the day to write. LiveMetrics is told the time in milliseconds by its caller, so a test can let
// the file grow old without waiting.
std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// A folder of the test's own, removed with what it holds.
class MetricsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("gap_report_metrics_file_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what a run that was cut short may have left, since names() must list only this test's
    // files.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  /// The names in the folder.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_))
      found.push_back(entry.path().filename().string());
    return found;
  }

  fs::path folder_;
};

// A day that was read, with no silence going on; tests change the line count or the ongoing
// silence to make a change.
DayMetrics day(uint64_t lines) {
  DayMetrics metrics = DayMetrics::unread(DayLog::of_file("a.log"), {});
  metrics.has_figures = true;
  metrics.figures.lines = lines;
  metrics.ongoing_ms = 0;
  return metrics;
}

TEST_F(MetricsFile, ReplacesTheFileWholeAndLeavesNothingBeside) {
  const fs::path file = folder_ / "gap_report.prom";
  { std::ofstream(file) << "the file before\n"; }
  ASSERT_TRUE(write_metrics_file(file.string(), {day(3)}, 30));
  EXPECT_EQ(contents(file), metrics_text({day(3)}, 30));
  // A helper file left beside the target would show up in this list.
  EXPECT_EQ(names(), std::vector<std::string>{"gap_report.prom"});
#ifndef _WIN32
  if (promtool_installed()) EXPECT_PROMTOOL_TAKES(file.string());
#endif
  // A folder that is not there: nothing is written, nothing is left.
  EXPECT_FALSE(write_metrics_file((folder_ / "none" / "gap_report.prom").string(), {day(3)}, 30));
  EXPECT_EQ(names(), std::vector<std::string>{"gap_report.prom"});
}

TEST_F(MetricsFile, AWatchRewritesItOnAChangeAndWhenItIsOld) {
  const fs::path file = folder_ / "gap_report.prom";
  LiveMetrics live(file.string(), 30);
  EXPECT_TRUE(live.due(day(0), 0)) << "nothing written yet";
  ASSERT_TRUE(live.write(day(0), 0));
  EXPECT_EQ(contents(file), metrics_text({day(0)}, 30));
  EXPECT_FALSE(live.due(day(0), 1000));
  EXPECT_TRUE(live.due(day(1), 1000)) << "a line came";
  // 31 s is past the threshold of 30 s, which makes this a change although the line count is the
  // same.
  DayMetrics silent = day(0);
  silent.ongoing_ms = 31000;
  EXPECT_TRUE(live.due(silent, 1000)) << "a silence began";
  ASSERT_TRUE(live.write(silent, 1000));
  silent.ongoing_ms = 32000;
  EXPECT_FALSE(live.due(silent, 2000)) << "the silence only grew";
  // The age counts from the last write, at 1000.
  EXPECT_TRUE(live.due(silent, 1000 + LiveMetrics::kRefreshMs)) << "the file is old";
  EXPECT_TRUE(live.due(DayMetrics::unread(DayLog::of_file("a.log"), kLogNotRead), 2000));
  EXPECT_LE(LiveMetrics::kRefreshMs, 15000);
}

TEST_F(MetricsFile, AWatchTellsOfAFailureOnceAndTriesAgain) {
  const fs::path file = folder_ / "none" / "gap_report.prom";
  LiveMetrics live(file.string(), 30);
  EXPECT_FALSE(live.write(day(0), 0));
  EXPECT_TRUE(live.due(day(0), 1)) << "tried again";
  // True here does not mean that the file was written: the folder is still missing. Only the first
  // failure returns false, so a caller that reports on false does so once, while due() keeps
  // asking for another try.
  EXPECT_TRUE(live.write(day(0), 1)) << "told once";
  fs::create_directories(file.parent_path());
  EXPECT_TRUE(live.write(day(0), 2));
  EXPECT_EQ(contents(file), metrics_text({day(0)}, 30));
  // A write that succeeds ends the retries.
  EXPECT_FALSE(live.due(day(0), 3));
}

}  // namespace
