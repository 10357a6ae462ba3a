// Copyright 2026 The gap_report authors.

#include "page/days_page.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "days/day_log.h"
#include "page/day_timeline.h"
#include "scan/day_summary.h"

namespace {

namespace fs = std::filesystem;

/// A folder of its own for a test's page, removed at its end.
class PageFolder {
 public:
  // The folder's name ends in the steady clock's tick count, so tests that run one after another
  // don't share a folder or read each other's page.
  PageFolder()
      : path_(fs::temp_directory_path() /
              ("days_page_test." +
               std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()))) {
    fs::create_directories(path_);
  }
  ~PageFolder() {
    // With an error code, remove_all reports a failure without throwing; an exception leaving a
    // destructor would end the whole test program.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  fs::path page() const { return path_ / "days.html"; }
  std::string read_page() const {
    // A page that can't be opened reads as an empty string, so the searches in it fail instead of
    // the reading.
    std::ifstream in(page(), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

 private:
  fs::path path_;
};

/// A day's timeline and summary, told of lines stamped `stamps_ms` and of
/// `untimed` lines without a time before them.
struct ScannedDay {
  DayTimeline timeline;
  DaySummary summary;

  // The untimed lines go in first, as stamp 0 with `held_time` false, so a day can open with lines
  // that must not count as midnight.
  explicit ScannedDay(const std::vector<int32_t>& stamps_ms, int untimed = 0) {
    for (int i = 0; i < untimed; ++i)
      add(0, false);
    for (int32_t stamp_ms : stamps_ms)
      add(stamp_ms, true);
  }
  // Timeline and summary get the same lines in the same order, so the two can't disagree about a
  // day.
  void add(int32_t stamp_ms, bool held_time) {
    timeline.add_line(stamp_ms, held_time);
    summary.add_line(stamp_ms, held_time);
  }
};

constexpr int32_t kHourMs = 3600000;

// Picks the call a day is handed over with: kWhole goes to add_day(), the others to
// add_unread_day(), where only kInPart brings a timeline.
enum class Read { kWhole, kMissing, kInPart };

TEST(DaysPage, SaysHowManyDaysWereReadAndWhichDayItsFirstAndLastStampsAreOf) {
  // 261220 holds no time; 261221 and 261223 are read, 261222 is missing and
  // a read error cuts 261224 short after a line at 05:00.
  const struct {
    const char* day;
    Read how;
    ScannedDay scanned;
  } days[] = {
      {"261220", Read::kWhole, ScannedDay({}, 2)},
      {"261221", Read::kWhole, ScannedDay({6 * kHourMs, 7 * kHourMs}, 1)},
      {"261222", Read::kMissing, ScannedDay({})},
      {"261223", Read::kWhole, ScannedDay({8 * kHourMs})},
      {"261224", Read::kInPart, ScannedDay({5 * kHourMs})},
  };
  PageFolder folder;
  DaySummary total(0);
  {
    // The inner scope destroys the page before its file is read back.
    DaysPage page(folder.page().string(), 30, std::size(days));
    for (const auto& d : days) {
      const DayLog log = DayLog::of_day(d.day);
      if (d.how == Read::kWhole) {
        page.add_day(log, d.scanned.timeline, d.scanned.summary, nullptr);
      } else {
        const bool in_part = d.how == Read::kInPart;
        page.add_unread_day(log, in_part ? &d.scanned.timeline : nullptr, in_part);
      }
      // A day cut short still adds its lines to the total; a missing one has none to add.
      if (d.how != Read::kMissing) total.add(d.scanned.summary);
    }
    ASSERT_TRUE(page.finish(total));
  }
  const std::string html = folder.read_page();
  // 261220 counts as read although it holds no time: 3 + 1 + 1 = 5.
  EXPECT_NE(html.find("<td id=\"days\">5: 3 read, 1 read in part, 1 missing</td>"),
            std::string::npos);
  EXPECT_NE(html.find("<td id=\"first\">06:00:00'000 on 261221</td>"), std::string::npos);
  // 05:00 is the earliest clock time of all, yet the last stamp, because days are ordered before
  // times.
  EXPECT_NE(html.find("<td id=\"last\">05:00:00'000 on 261224</td>"), std::string::npos);
  EXPECT_NE(html.find("<td id=\"threshold\">30 s</td>"), std::string::npos);
}

TEST(DaysPage, SaysWhenEveryDayWasReadAndWhenNoneHeldATime) {
  PageFolder folder;
  const ScannedDay day({}, 3);
  DaySummary total(0);
  {
    DaysPage page(folder.page().string(), 2.5f, 2);
    for (const char* code : {"261221", "261222"}) {
      page.add_day(DayLog::of_day(code), day.timeline, day.summary, nullptr);
      total.add(day.summary);
    }
    ASSERT_TRUE(page.finish(total));
  }
  const std::string html = folder.read_page();
  // The closing tag right after "2 read" also proves that counts of zero are left out.
  EXPECT_NE(html.find("<td id=\"days\">2: 2 read</td>"), std::string::npos);
  // A dash, not 00:00:00'000, shows that the untimed lines' stamp of 0 was not taken for a time.
  EXPECT_NE(html.find("<td id=\"first\">-</td>"), std::string::npos);
  EXPECT_NE(html.find("<td id=\"last\">-</td>"), std::string::npos);
}

}  // namespace
