// Copyright 2026 The gap_report authors.
//
// Opens the timeline page of a small log, as the scan gathers it, in a real
// browser, headless Chromium, and checks the page as the browser built it: a band with its
// title and a table row for each silence, and no markup out of the log's
// text. The screenshot and the DOM stay in the build folder to look at.
//
//   GAP_REPORT_RENDER_PAGE  the renderer (tests/render_page by default)

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dom_reader.h"
#include "end_to_end_support.h"
#include "fixtures.h"
#include "log_test_helpers.h"
#include "memory_source.h"
#include "page/day_timeline.h"
#include "page/timeline_observer.h"
#include "page/timeline_page.h"
#include "program_runner.h"
#include "scan/log_reader.h"
#include "scan/report_buffer.h"

namespace {

namespace fs = std::filesystem;

/// What the renderer's exit status says when the browser is not installed.
constexpr int kNoBrowser = 77;

struct ExpectedSilence {
  std::string start;
  std::string end;
  std::string length;
  std::string line_number;
  /// The line as the browser shows it, in UTF-8.
  std::string line;
};

/// Renders `page` into `png` and `dom`; `*status` is the renderer's exit status.
bool render(const fs::path& page, const fs::path& png, const fs::path& dom, int* status,
            const std::string& size = "") {
  const char* configured = std::getenv("GAP_REPORT_RENDER_PAGE");
  const std::string renderer = configured != nullptr ? configured : GAP_REPORT_RENDER_PAGE;
  const fs::path log = dom.string() + ".log";
  std::vector<std::string> command = {renderer, page.string(), png.string(), dom.string()};
  if (!size.empty()) command.push_back(size);
  const pid_t pid = start_program(command, fs::current_path(), "/dev/null", log, log);
  const std::optional<int> end = wait_for_exit(pid, std::chrono::seconds(120));
  *status = end && WIFEXITED(*end) ? WEXITSTATUS(*end) : -1;
  return *status == 0;
}

std::vector<std::string> cell_texts(const DomElement& row) {
  std::vector<std::string> texts;
  for (const DomElement* cell : row.children_named("td"))
    texts.push_back(cell->text);
  return texts;
}

std::string figure(const DomElement& root, const std::string& id) {
  auto found = root.find_if([&](const DomElement& e) {
    auto a = e.attributes.find("id");
    return a != e.attributes.end() && a->second == id;
  });
  return found.size() == 1 ? found[0]->text : "(" + std::to_string(found.size()) + " with id)";
}

TEST(TimelineInBrowser, ShowsEachSilenceAsABandAndARow) {
  // At threshold 30: three silences, one of them ended by a line with markup,
  // quotes and windows-1252 bytes in it, one past the end of the day.
  const std::string log =
      "EQP 06:00:00'000 MOTOR RUN OK\n"
      "EQP 06:00:40'900 SENSOR <b>LATE</b> it's\n"
      "EQP 06:00:50'000 MOTOR RUN OK\n"
      "\n"
      "EQP 09:00:00'000 \x93Q\x94 & \"x\" done\n"
      "EQP 09:00:10'000 MOTOR START OK\n"
      "EQP 25:00:00'000 CLOCK WRAP X\n";
  const std::vector<ExpectedSilence> drawn = {
      {"06:00:50'000", "09:00:00'000", "+2h59m10.000s", "5",
       "EQP 09:00:00'000 \u201cQ\u201d & \"x\" done"},
      {"06:00:00'000", "06:00:40'900", "+40.900s", "2", "EQP 06:00:40'900 SENSOR <b>LATE</b> it's"},
  };
  const ExpectedSilence outside = {"09:00:10'000", "25:00:00'000", "+15h59m50.000s", "7",
                                   "EQP 25:00:00'000 CLOCK WRAP X"};

  DayTimeline timeline;
  {
    MemorySource source(log);
    LogReader reader(&source);
    TimelineObserver observer(&timeline);
    ScanSettings settings;
    settings.observer = &observer;
    bool complete = false;
    report_of_scan(&reader, settings, &complete);
    ASSERT_TRUE(complete);
  }
  const fs::path out = fs::current_path() / "timeline_browser";
  fs::create_directories(out);
  const fs::path page = out / "timeline.html";
  std::string html;
  write_timeline_page({"./Log/Log[261221]/EQP_LOG261221.log", "261221", 30}, timeline,
                      [&html](std::string_view text) { html += text; });
  write_file(page, html);

  int status = 0;
  if (!render(page, out / "timeline.png", out / "timeline.dom.html", &status)) {
    if (status == kNoBrowser)
      GTEST_SKIP() << "chromium is not installed (apt-get install chromium)";
    FAIL() << "the renderer failed with status " << status << ":\n"
           << read_file(out / "timeline.dom.html.log");
  }
  const auto root = read_dom(read_file(out / "timeline.dom.html"));

  EXPECT_EQ(figure(*root, "lines-read"), "7");
  EXPECT_EQ(figure(*root, "lines-without-time"), "1");
  EXPECT_EQ(figure(*root, "silence-count"), "3");
  EXPECT_EQ(figure(*root, "longest"), "+15h59m50.000s, 09:00:10'000 to 25:00:00'000");
  EXPECT_EQ(figure(*root, "outside-day"), "1");

  // The rows longest first, the one outside the day among them; a band for
  // each of the others, in the same order.
  const auto rows = root->find_all("tr", "silence");
  ASSERT_EQ(rows.size(), 3u);
  const auto row_of = [](size_t rank, const ExpectedSilence& e) {
    return std::vector<std::string>{std::to_string(rank), e.start, e.end, e.length,
                                    e.line_number,        e.line};
  };
  EXPECT_EQ(cell_texts(*rows[0]), row_of(1, outside));
  EXPECT_TRUE(rows[0]->has_class("outside"));
  const auto bands = root->find_all("g", "band");
  ASSERT_EQ(bands.size(), drawn.size());
  for (size_t i = 0; i < drawn.size(); ++i) {
    const ExpectedSilence& e = drawn[i];
    SCOPED_TRACE(e.line);
    const auto titles = bands[i]->children_named("title");
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0]->text, e.length + " of silence, " + e.start + " to " + e.end +
                                   ", ended by line " + e.line_number + ": " + e.line);
    EXPECT_EQ(bands[i]->children_named("rect").size(), 1u);
    EXPECT_EQ(cell_texts(*rows[i + 1]), row_of(i + 2, e));
  }
  // The hours-long band has its length written on it.
  const auto labels = bands[0]->children_named("text");
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->text, "+2h59m10.000s");
  // The log's text stayed text: no element came out of it.
  EXPECT_TRUE(root->find_all("b").empty());
  EXPECT_EQ(root->find_all("svg").size(), 1u);
}

/// A line every five minutes from `from` to `to` (seconds of the day), `to` included.
std::string busy(int from, int to) {
  std::string log;
  for (int at = from; at < to; at += 300)
    log += ev(clock_time(at));
  return log + ev(clock_time(to));
}

constexpr int kHour = 3600;

TEST(TimelineInBrowser, DrawsAWeekOneRowADayAndJoinsASilenceAcrossMidnight) {
  // A week at threshold 600: a silence within 261221, one from 23:40 on
  // 261222 to 00:30 on 261223, an empty 261225 and a missing 261226; the
  // other midnights pass without a silence.
  const std::vector<std::pair<std::string, std::string>> logs = {
      {"261221", busy(6 * kHour, 8 * kHour) + busy(10 * kHour, 24 * kHour - 30)},
      {"261222", busy(10, 23 * kHour + 40 * 60)},
      {"261223", busy(30 * 60, 24 * kHour - 10)},
      {"261224", busy(5 * 60, 12 * kHour)},
      {"261225", ""},
      {"261227", busy(10 * kHour, 10 * kHour + 600)},
  };
  const fs::path out = fs::current_path() / "timeline_browser";
  const fs::path work = out / "week";
  fs::remove_all(work);
  for (const auto& [day, log] : logs)
    write_file(day_log_path(work, day), log);
  const fs::path page = out / "week.html";
  const pid_t pid = start_program(
      {GAP_REPORT_EXE, "--html", page.string(), "--from", "261221", "--to", "261227", "600"}, work,
      "/dev/null", out / "week.out", out / "week.err");
  const std::optional<int> end = wait_for_exit(pid, std::chrono::seconds(60));
  ASSERT_TRUE(end && WIFEXITED(*end));
  EXPECT_EQ(WEXITSTATUS(*end), 1);  // 261226 is missing
  EXPECT_EQ(read_file(out / "week.out"),
            "261221\t" + ev("10:00:00'000") + "261223\t" + ev("00:30:00'000"));

  int status = 0;
  // The width of a small laptop's screen: the hours must stay readable.
  if (!render(page, out / "week.png", out / "week.dom.html", &status, "1024x900")) {
    if (status == kNoBrowser)
      GTEST_SKIP() << "chromium is not installed (apt-get install chromium)";
    FAIL() << "the renderer failed with status " << status << ":\n"
           << read_file(out / "week.dom.html.log");
  }
  const auto root = read_dom(read_file(out / "week.dom.html"));
  EXPECT_EQ(root->find_all("p", "legend").size(), 1u);

  // A row a day, in order, each with its date, a scale and its summary but
  // the missing day.
  const auto rows = root->find_all("tr", "day");
  ASSERT_EQ(rows.size(), 7u);
  const char* dates[] = {"2026-12-21", "2026-12-22", "2026-12-23", "2026-12-24",
                         "2026-12-25", "2026-12-26", "2026-12-27"};
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(dates[i]);
    const auto date = rows[i]->find_all("span", "date");
    ASSERT_EQ(date.size(), 1u);
    EXPECT_EQ(date[0]->text, dates[i]);
    EXPECT_EQ(rows[i]->find_all("g", "scale").size(), i == 5 ? 0u : 1u);
    EXPECT_EQ(rows[i]->find_all("text", "no-log").size(), i == 5 ? 1u : 0u);
  }
  EXPECT_NE(rows[0]->find_all("td", "summary")[0]->text.find("1 silence,"), std::string::npos);

  // Each row's own silences: 261221's, and the one across midnight drawn at
  // the end of 261222's row and the start of 261223's.
  const size_t bands[] = {1, 1, 1, 0, 0, 0, 0};
  for (size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(rows[i]->find_all("g", "band").size(), bands[i]) << dates[i];
  const auto before = rows[1]->find_all("g", "across");
  const auto after = rows[2]->find_all("g", "across");
  ASSERT_EQ(before.size(), 1u);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(before[0]->children_named("title")[0]->text,
            "+50m00.000s of silence across midnight, from 23:40:00'000 the day before");
  EXPECT_EQ(after[0]->children_named("title")[0]->text,
            "+50m00.000s of silence, 23:40:00'000 to 00:30:00'000, ended by line 1: " +
                ev("00:30:00'000").substr(0, ev("00:30:00'000").size() - 1) +
                " (from the day before)");

  // The hours labelled every second hour, above the rows and below them.
  EXPECT_EQ(root->find_all("text", "hour-label").size(), 26u);
  // The week's silences, longest first, each with its day.
  const auto listed = root->find_all("tr", "silence");
  ASSERT_EQ(listed.size(), 2u);
  EXPECT_EQ(cell_texts(*listed[0])[1], "261221");
  EXPECT_EQ(cell_texts(*listed[1]),
            (std::vector<std::string>{"2", "261223", "23:40:00'000", "00:30:00'000", "+50m00.000s",
                                      "1", "EQP 00:30:00'000 MOTOR RUN OK"}));
}

}  // namespace
