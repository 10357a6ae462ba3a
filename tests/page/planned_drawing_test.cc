// Copyright 2026 The gap_report authors.
//
// The planned time on the pages: the hatched bands and their labels, the
// planned silences, the availability strip; and a page without planned time
// that shows none of them.

#include "page/planned_drawing.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "days/day_log.h"
#include "fixtures.h"
#include "page/days_page.h"
#include "page/timeline_page.h"
#include "planned_day_fixture.h"
#include "scan/day_summary.h"

namespace {

constexpr CalendarDay kMonday{2026, 12, 21};

std::string page_of(const DayTimeline& timeline) {
  std::string page;
  write_timeline_page({}, timeline, [&page](std::string_view text) { page += text; });
  return page;
}

/// The classes of the availability strip's cells in `svg`, in order.
std::vector<std::string> cell_classes(const std::string& svg) {
  std::vector<std::string> classes;
  const std::string mark = "<rect class=\"cell ";
  for (size_t at = svg.find(mark); at != std::string::npos; at = svg.find(mark, at + 1)) {
    const size_t from = at + mark.size();
    classes.push_back(svg.substr(from, svg.find('"', from) - from));
  }
  return classes;
}

/// The first availability strip of `page`.
std::string first_strip(const std::string& page) {
  const size_t from = page.find("<svg class=\"availability\"");
  if (from == std::string::npos) return "";
  return page.substr(from, page.find("</svg>", from) - from);
}

/// A Monday with a lunch and a check planned, silences in five hours and
/// lines from 08:00 to 17:00.
void hand_made_day(PlannedDayFixture* day) {
  day->line(8 * kHourMs);
  day->reported(9 * kHourMs, 9 * kHourMs + 30 * kMinuteMs);   // half the hour
  day->reported(10 * kHourMs, 10 * kHourMs + 6 * kMinuteMs);  // a tenth
  day->planned(12 * kHourMs + 1000, 12 * kHourMs + 59 * kMinuteMs);
  day->reported(14 * kHourMs, 14 * kHourMs + 2 * kMinuteMs);  // a thirtieth
  // 30 of the hour's 45 unplanned minutes: a third available.
  day->reported(16 * kHourMs, 16 * kHourMs + 45 * kMinuteMs);
}

constexpr char kHandMadeSchedule[] =
    "daily 12:00-13:00 <lunch> & \"tea\"\n"
    "mon 16:30-16:45 check\n";

TEST(PlannedDrawing, TheStripColoursEachHourByItsAvailability) {
  PlannedDayFixture day(kHandMadeSchedule, kMonday);
  hand_made_day(&day);
  std::vector<std::string> expected(24, "a4");
  expected[9] = "a1";
  expected[10] = "a2";
  expected[12] = "none";
  expected[14] = "a3";
  expected[16] = "a0";
  const std::string strip = first_strip(page_of(day.timeline()));
  EXPECT_EQ(cell_classes(strip), expected);
  // Its title tells the figure; the planned hours are hatched over it.
  EXPECT_NE(strip.find("<title>09:00 to 10:00: 50.0% available"), std::string::npos);
  EXPECT_NE(strip.find("<title>12:00 to 13:00: planned throughout; 0 silences, 1 line</title>"),
            std::string::npos);
  EXPECT_EQ(count_of(strip, "<rect class=\"cell-planned\" "), 2u);
}

TEST(PlannedDrawing, AvailabilityClassesStepFromNoneToAll) {
  const struct {
    int64_t planned_ms;
    int64_t silent_ms;
    const char* expected;
  } cases[] = {
      {kHourMs, 0, "none"},
      {0, 0, "a4"},
      {0, 1, "a3"},
      {0, kHourMs / 20, "a3"},
      {0, kHourMs / 20 + 1, "a2"},
      {0, kHourMs / 5, "a2"},
      {0, kHourMs / 2, "a1"},
      {0, kHourMs / 2 + 1, "a0"},
      {kHourMs / 2, kHourMs / 2, "a0"},
      {kHourMs / 2, 0, "a4"},
  };
  for (const auto& c : cases) {
    AvailabilityShare hour;
    hour.observed_ms = kHourMs;
    hour.planned_ms = c.planned_ms;
    hour.unplanned_silent_ms = c.silent_ms;
    EXPECT_STREQ(availability_class(hour), c.expected) << c.planned_ms << " " << c.silent_ms;
  }
}

TEST(PlannedDrawing, PlannedTimeIsHatchedAndLabelledWhereTheLabelFits) {
  PlannedDayFixture day(kHandMadeSchedule, kMonday);
  hand_made_day(&day);
  const std::string page = page_of(day.timeline());
  // The lunch and the check, in the strip of the whole day and in the
  // active hours drawn large; the label escaped, where it fits.
  EXPECT_EQ(count_of(page, "<g class=\"planned-band\">"), 4u);
  const std::string label = "&lt;lunch&gt; &amp; &quot;tea&quot;";
  EXPECT_EQ(count_of(page, "<title>" + label + ": planned, 12:00 to 13:00</title>"), 2u);
  EXPECT_EQ(page.find("<lunch>"), std::string::npos);
  EXPECT_EQ(count_of(page, "px\">" + label + "</text>"), 1u);
  // A quarter of an hour is too narrow for "check" in the large drawing's
  // 9 hours: it has its title only.
  EXPECT_EQ(count_of(page, "<title>check: planned, 16:30 to 16:45</title>"), 2u);
  EXPECT_EQ(page.find("px\">check</text>"), std::string::npos);
  EXPECT_NE(page.find("<pattern id=\"planned-hatch\""), std::string::npos);
  EXPECT_NE(page.find("<span class=\"key planned\"></span>"), std::string::npos);
}

TEST(PlannedDrawing, APlannedSilenceIsLighterThanAReportedOne) {
  PlannedDayFixture day(kHandMadeSchedule, kMonday);
  hand_made_day(&day);
  const std::string page = page_of(day.timeline());
  // In the strip of the whole day and drawn large.
  EXPECT_EQ(count_of(page, "<g class=\"band planned\">"), 2u);
  EXPECT_NE(page.find("<title>+58m59.000s of silence, 12:00:01'000 to 12:59:00'000, ended by "
                      "line 4; +58m59.000s of it planned: not reported</title>"),
            std::string::npos);
  EXPECT_EQ(count_of(page, "<g class=\"band\">"), 4u);
  EXPECT_NE(page.find("<td id=\"planned-silence-count\">1</td>"), std::string::npos);
  EXPECT_NE(page.find("<td id=\"silence-count\">4</td>"), std::string::npos);
}

TEST(PlannedDrawing, APageWithoutPlannedTimeShowsNoneOfItsMarks) {
  PlannedDayFixture planned(kHandMadeSchedule, kMonday);
  hand_made_day(&planned);
  DayTimeline plain;
  plain.add_line(8 * kHourMs, true);
  plain.add_line(9 * kHourMs, true);
  plain.add_silence(8 * kHourMs, 9 * kHourMs, "EQP RUN\n", false);
  const std::string page = page_of(plain);
  for (const char* mark : {"planned", "availability", "cell", "pattern"})
    EXPECT_EQ(page.find(mark), std::string::npos) << mark;
  EXPECT_NE(page_of(planned.timeline()).find("availability"), std::string::npos);
}

TEST(PlannedDrawing, TheDaysPageHasAStripForEachDayAndAPlannedSilenceInBothItsDays) {
  const std::string schedule = "daily 22:00-06:00 night\n";
  PlannedDayFixture monday(schedule, kMonday);
  monday.line(8 * kHourMs);
  monday.line(22 * kHourMs + 30 * kMinuteMs);
  PlannedDayFixture tuesday(schedule, {2026, 12, 22});
  // From Monday 22:30 to Tuesday 05:00, all of it planned.
  tuesday.planned(22 * kHourMs + 30 * kMinuteMs - kMsPerDay, 5 * kHourMs);
  tuesday.line(9 * kHourMs);
  ScratchFolder folder;
  const std::string path = folder.utf8("days.html");
  {
    DaysPage page(path, 30, 2, true);
    DaySummary summary(0);
    page.add_day(DayLog::of_day("261221"), monday.timeline(), summary, nullptr);
    page.add_day(DayLog::of_day("261222"), tuesday.timeline(), summary, nullptr);
    ASSERT_TRUE(page.finish(summary));
  }
  const std::string html = read_file(folder / "days.html");
  EXPECT_EQ(count_of(html, "<svg class=\"availability\""), 2u);
  const size_t tuesday_row = html.find("<tr class=\"day\">", html.find("<tr class=\"day\">") + 1);
  ASSERT_NE(tuesday_row, std::string::npos);
  const std::string monday_html = html.substr(0, tuesday_row);
  const std::string tuesday_html = html.substr(tuesday_row);
  for (const std::string* row : {&monday_html, &tuesday_html}) {
    EXPECT_EQ(count_of(*row, "<svg class=\"availability\""), 1u);
    EXPECT_EQ(cell_classes(first_strip(*row)).size(), 24u);
    EXPECT_EQ(count_of(*row, "<g class=\"band planned\">"), 1u);
    // The night's two parts, labelled in a row's letters.
    EXPECT_EQ(count_of(*row, "<g class=\"planned-band\">"), 2u);
    EXPECT_EQ(count_of(*row, "style=\"font-size: 20.0px\">night</text>"), 2u);
  }
  // Monday's part from 22:30 to midnight: a minute a unit from x 64.
  EXPECT_NE(monday_html.find("x=\"1414.0\" y=\"4.0\" width=\"90.0\""), std::string::npos);
  EXPECT_NE(tuesday_html.find("x=\"64.0\" y=\"4.0\" width=\"300.0\""), std::string::npos);
}

}  // namespace
