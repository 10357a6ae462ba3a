// Copyright 2026 The gap_report authors.
//
// Opens the timeline page of a small log, as the scan gathers it, in a real
// browser, headless Chromium, and checks the page as the browser built it: a band with its
// title and a table row for each silence, and no markup out of the log's
// text. The screenshot and the DOM stay in the build folder to look at.

#include <algorithm>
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
#include "page/rendered_page.h"
#include "page/timeline_observer.h"
#include "page/timeline_page.h"
#include "program_runner.h"
#include "scan/log_reader.h"
#include "scan/report_buffer.h"

namespace {

namespace fs = std::filesystem;

struct ExpectedSilence {
  std::string start;
  std::string end;
  std::string length;
  std::string line_number;
  /// The line as the browser shows it, in UTF-8.
  std::string line;
};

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

/// The sample log of the README, in examples/.
fs::path examples_folder() {
  return fs::path(GAP_REPORT_RENDER_PAGE).parent_path().parent_path() / "examples";
}

/// Runs gap_report in examples/ with `arguments` before "261221 30", its page
/// into `page`; its exit status.
int run_on_the_sample(std::vector<std::string> arguments, const fs::path& page) {
  std::vector<std::string> command = {GAP_REPORT_EXE, "--html", page.string()};
  command.insert(command.end(), arguments.begin(), arguments.end());
  command.insert(command.end(), {"261221", "30"});
  const fs::path log = page.string() + ".out";
  const pid_t pid = start_program(command, examples_folder(), "/dev/null", log, log);
  const std::optional<int> end = wait_for_exit(pid, std::chrono::seconds(60));
  return end && WIFEXITED(*end) ? WEXITSTATUS(*end) : -1;
}

/// The rectangle of a band, with its title.
struct DrawnBand {
  std::string title;
  Box box;
};

std::vector<DrawnBand> drawn_bands(const DomElement& within) {
  std::vector<DrawnBand> bands;
  for (const DomElement* band : within.find_all("g", "band")) {
    const auto titles = band->children_named("title");
    const auto rects = band->children_named("rect");
    EXPECT_EQ(titles.size(), 1u);
    EXPECT_EQ(rects.size(), 1u);
    if (titles.size() == 1 && rects.size() == 1)
      bands.push_back({titles[0]->text, box_of(*rects[0])});
  }
  return bands;
}

/// Each length written on a band lies within the band whose title starts
/// with it, and no two touch; a band that is wider than the widest of them by
/// half has its own. Bands in `within`, lengths in its g.lengths.
void expect_lengths_where_they_fit(const DomElement& within, size_t expected_lengths) {
  const std::vector<DrawnBand> bands = drawn_bands(within);
  const auto lengths = within.find_all("text", "length");
  EXPECT_EQ(lengths.size(), expected_lengths);
  EXPECT_EQ(overlapping(lengths), std::vector<std::string>{});
  double widest = 0;
  std::vector<bool> labelled(bands.size());
  for (const DomElement* length : lengths) {
    SCOPED_TRACE(length->text);
    const Box box = box_of(*length);
    widest = std::max(widest, box.width);
    EXPECT_GE(box.height, 10.0);  // a 12 px font at the least
    bool within_its_band = false;
    for (size_t i = 0; i < bands.size(); ++i) {
      const Box& band = bands[i].box;
      if (bands[i].title.rfind(length->text + " of silence", 0) == 0 && box.left >= band.left &&
          box.right() <= band.right() && box.top >= band.top && box.bottom() <= band.bottom()) {
        within_its_band = labelled[i] = true;
      }
    }
    EXPECT_TRUE(within_its_band);
  }
  for (size_t i = 0; i < bands.size(); ++i) {
    if (bands[i].box.width > 1.5 * widest) {
      EXPECT_TRUE(labelled[i]) << bands[i].title;
    }
  }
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
  const auto labels = root->find_all("text", "length");
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0]->text, "+2h59m10.000s");
  // The log's text stayed text: no element came out of it.
  EXPECT_TRUE(root->find_all("b").empty());
  EXPECT_EQ(root->find_all("svg").size(), 2u);  // the strip of the day and its active hours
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
  const auto root = render_measured(page, "week", &status, "1024x900");
  ASSERT_RENDERED(root, status, out / "week.dom.html.log");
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

  // The days read and the one missing, shown above the rows though written
  // after them; the first and last stamps with their days.
  EXPECT_EQ(figure(*root, "days"), "7: 6 read, 1 missing");
  const auto days = root->find_if([](const DomElement& e) {
    auto id = e.attributes.find("id");
    return id != e.attributes.end() && id->second == "days";
  });
  ASSERT_EQ(days.size(), 1u);
  EXPECT_LE(box_of(*days[0]).bottom(), box_of(*rows[0]).top);
  EXPECT_GE(box_of(*days[0]).top, box_of(*root->find_all("h1").at(0)).bottom());
  // Bars of 10 minutes, some pixels wide even on this screen.
  const auto bars = rows[1]->find_all("rect", "minute");
  ASSERT_EQ(bars.size(), 143u);  // none from 23:50, after the last line at 23:40
  for (const DomElement* bar : bars)
    EXPECT_GE(box_of(*bar).width, 3.0);
  EXPECT_EQ(figure(*root, "first"), "06:00:00'000 on 261221");
  EXPECT_EQ(figure(*root, "last"), "10:10:00'000 on 261227");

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

TEST(TimelineInBrowser, DrawsTheSampleDaysActiveHoursLargeUnderAStripOfTheWholeDay) {
  const fs::path out = fs::current_path() / "timeline_browser";
  fs::create_directories(out);
  const fs::path page = out / "day.html";
  ASSERT_EQ(run_on_the_sample({}, page), 0);
  int status = 0;
  const auto root = render_measured(page, "day", &status);
  ASSERT_RENDERED(root, status, out / "day.dom.html.log");

  // The strip of the whole day above the hours 06:00 to 07:00, which fill
  // the page's width, each 5 minutes a clock time, none over another.
  const auto strips = root->find_all("svg", "overview");
  const auto timelines = root->find_all("svg", "timeline");
  ASSERT_EQ(strips.size(), 1u);
  ASSERT_EQ(timelines.size(), 1u);
  const Box strip = box_of(*strips[0]);
  const Box timeline = box_of(*timelines[0]);
  EXPECT_LE(strip.bottom(), timeline.top);
  EXPECT_LE(strip.height, timeline.height / 3);
  EXPECT_GE(timeline.width, 1300.0);
  const auto hours = timelines[0]->find_all("g", "hour");
  ASSERT_EQ(hours.size(), 13u);
  EXPECT_EQ(hours.front()->text, "06:00");
  EXPECT_EQ(hours[1]->text, "06:05");
  EXPECT_EQ(hours.back()->text, "07:00");
  std::vector<const DomElement*> clock_times;
  for (const DomElement* hour : hours)
    clock_times.push_back(hour->children_named("text").at(0));
  EXPECT_EQ(overlapping(clock_times), std::vector<std::string>{});
  // In the strip, a frame round those hours: a twenty-fourth of its width.
  const auto frames = strips[0]->find_all("rect", "window");
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_NEAR(box_of(*frames[0]).width / box_of(*strips[0]->find_all("rect", "strip")[0]).width,
              1.0 / 24, 0.01);

  // A bar for each of the five minutes with lines, each some pixels wide.
  const auto bars = timelines[0]->find_all("rect", "minute");
  ASSERT_EQ(bars.size(), 5u);
  for (const DomElement* bar : bars)
    EXPECT_GE(box_of(*bar).width, 10.0) << bar->text;
  // The four silences, the two of minutes with their lengths on them, the
  // two of seconds too narrow for theirs.
  ASSERT_EQ(drawn_bands(*timelines[0]).size(), 4u);
  expect_lengths_where_they_fit(*timelines[0], 2);
}

TEST(TimelineInBrowser, GivesEachUnitALaneWithRoomForItsNameAndItsSilences) {
  const fs::path out = fs::current_path() / "timeline_browser";
  fs::create_directories(out);
  const fs::path page = out / "units.html";
  ASSERT_EQ(run_on_the_sample({"--per-unit"}, page), 0);
  int status = 0;
  const auto root = render_measured(page, "units", &status);
  ASSERT_RENDERED(root, status, out / "units.dom.html.log");

  // The units' silences overlap on the day's activity: their lengths do not.
  const auto timelines = root->find_all("svg", "timeline");
  ASSERT_EQ(timelines.size(), 1u);
  ASSERT_EQ(drawn_bands(*timelines[0]).size(), 7u);
  expect_lengths_where_they_fit(*timelines[0], 4);

  const auto svgs = root->find_all("svg", "lanes");
  ASSERT_EQ(svgs.size(), 1u);
  const auto lanes = svgs[0]->find_all("g", "lane");
  ASSERT_EQ(lanes.size(), 6u);
  std::vector<const DomElement*> names;
  std::vector<double> lines;
  for (const DomElement* lane : lanes) {
    names.push_back(lane->find_all("text").at(0));
    const Box line = box_of(*lane->children_named("line").at(0));
    lines.push_back(line.top);
    // The name ends before the lane begins.
    EXPECT_LE(box_of(*names.back()).right(), line.left) << names.back()->text;
    EXPECT_GE(box_of(*names.back()).height, 12.0) << names.back()->text;
  }
  for (size_t i = 1; i < lines.size(); ++i)
    EXPECT_GE(lines[i] - lines[i - 1], 14.0) << names[i]->text;
  EXPECT_EQ(overlapping(names), std::vector<std::string>{});
  // OPERATOR is kept as OPERATO, and shown as cut.
  EXPECT_EQ(names.back()->text, "OPERATO\u2026");
  EXPECT_EQ(names[0]->text, "MOTOR");
  // Each lane's silences, the ongoing ones too, with their lengths where they fit.
  expect_lengths_where_they_fit(*svgs[0], 8);
  EXPECT_EQ(svgs[0]->find_all("g", "ongoing").size(), 4u);
}

}  // namespace
