// Copyright 2026 The gap_report authors.

#include "page/timeline_page.h"
#include "outputs/number_text.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures.h"
#include "log_test_helpers.h"
#include "page/day_timeline.h"
#include "scan/per_unit_state.h"

namespace {

// The bytes are read as windows-1252. The markup characters &, <, >, and both quotes become
// entities, and an & that already begins an entity is escaped again. Control bytes show as their
// pictures from U+2400 on, so 0x1b gives U+241B and 0x7f gives U+2421, while a tab passes
// unchanged. The five bytes that windows-1252 leaves undefined, such as 0x81, give U+FFFD.
TEST(EscapeLogText, LeavesNoMarkupAndOnlyAscii) {
  // The input is a std::string because one case holds a NUL: it passes its length, 7, where a bare
  // literal would end at the NUL.
  const struct {
    std::string bytes;
    const char* text;
  } cases[] = {
      {"EQP 06:00:40'900 RUN", "EQP 06:00:40&#39;900 RUN"},
      {"<script>a & b</script>", "&lt;script&gt;a &amp; b&lt;/script&gt;"},
      {"x=\"1\" y='2'", "x=&quot;1&quot; y=&#39;2&#39;"},
      {"&amp;", "&amp;amp;"},
      {"a\tb", "a\tb"},
      {std::string("\0\x01\x1b\r\n\x1f\x7f", 7),
       "&#x2400;&#x2401;&#x241B;&#x240D;&#x240A;&#x241F;&#x2421;"},
      {"\x80\x81\x8d\x8f\x90\x9d\x9f", "&#x20AC;&#xFFFD;&#xFFFD;&#xFFFD;&#xFFFD;&#xFFFD;&#x178;"},
      {"\x93quoted\x94 \x96 \x85", "&#x201C;quoted&#x201D; &#x2013; &#x2026;"},
      {"\xa0\xe9\xff", "&#xA0;&#xE9;&#xFF;"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(escape_log_text(c.bytes), c.text);
}

// The writer hands the page over in pieces; each is appended while its view is still valid, in the
// order in which it comes.
std::string page_of(const DayTimeline& timeline, const PageHeading& heading = {}) {
  std::string page;
  write_timeline_page(heading, timeline, [&page](std::string_view text) { page += text; });
  return page;
}

/// A day with two silences within it and one that ends past it.
DayTimeline sample_timeline() {
  DayTimeline timeline;
  timeline.add_line(6 * 3600000, true);
  timeline.add_line(6 * 3600000 + 1000, true);
  // A line without a time of its own, given the stamp before it. It counts among the 6 lines read
  // and is the 1 without time.
  timeline.add_line(6 * 3600000 + 1000, false);
  timeline.add_line(7 * 3600000, true);
  timeline.add_silence(6 * 3600000 + 1000, 7 * 3600000, "EQP 07:00:00'000 <b>LOUD</b> & \"x\"\n",
                       false);
  timeline.add_line(7 * 3600000 + 45000, true);
  timeline.add_silence(7 * 3600000, 7 * 3600000 + 45000, "EQP 07:00:45'000 \x93Q\x94\x1b\n", false);
  // 25:00:00 lies past the 24 hours of the day. This silence, 17h59m15s from 07:00:45, is the
  // longest and counts in the header, but gets a row and no band.
  timeline.add_line(25 * 3600000, true);
  timeline.add_silence(7 * 3600000 + 45000, 25 * 3600000, "EQP 25:00:00'000 LATE\n", false);
  return timeline;
}

TEST(TimelinePage, LoadsNothingAndHoldsOnlyAscii) {
  const std::string page =
      page_of(sample_timeline(), {"./Log/Log[261221]/EQP_LOG261221.log", "261221", 30});
  // The raw text is searched, so "://" also bars a namespace address on an svg element, although a
  // browser would not fetch that.
  for (const char* fetch : {"://", "<script", "<link", "src=", "href=", "url(", "@import", "<img",
                            "<iframe", "<object", "<embed"}) {
    EXPECT_EQ(page.find(fetch), std::string::npos) << fetch;
  }
  // Where char is signed, a byte from 0x80 up is negative and would pass the comparison without
  // the cast. ASSERT stops at the first such byte instead of reporting each one.
  for (char c : page)
    ASSERT_LT(static_cast<unsigned char>(c), 0x80u);
  // With position 0, rfind can match at the very start only, which makes this a test of the
  // prefix.
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_EQ(page.substr(page.size() - 8), "</html>\n");
}

TEST(TimelinePage, ShowsTheFiguresInItsHeader) {
  // An empty day is shown as a dash, and the path is escaped just as the log's text is.
  const std::string page = page_of(sample_timeline(), {"logs/<odd> & \"name\".log", "", 2.5f});
  const char* figures[] = {
      "<td id=\"log\">logs/&lt;odd&gt; &amp; &quot;name&quot;.log</td>",
      "<td id=\"day\">-</td>",
      "<td id=\"threshold\">2.5 s</td>",
      "<td id=\"lines-read\">6</td>",
      "<td id=\"lines-without-time\">1</td>",
      "<td id=\"silence-count\">3</td>",
      "<td id=\"longest\">+17h59m15.000s, 07:00:45'000 to 25:00:00'000</td>",
      "<td id=\"outside-day\">1</td>",
  };
  for (const char* figure : figures)
    EXPECT_NE(page.find(figure), std::string::npos) << figure;
  EXPECT_EQ(page.find("id=\"left-out\""), std::string::npos);
  EXPECT_NE(page.find("<p class=\"note\" id=\"not-drawn\">1 of the silences"), std::string::npos);
}

TEST(TimelinePage, DrawsTheSilencesWithinTheDayAndListsThemAll) {
  const std::string page = page_of(sample_timeline());
  // Two bands on the hours 06:00 to 08:00, 12 units a minute from x = 112:
  // the hour-long one with its length written on it, the other too narrow
  // for it; the one that ends past the day is listed only.
  EXPECT_EQ(count_of(page, "<g class=\"band\">"), 2u);
  // Starting one second after 06:00, the band is 12 / 60 = 0.2 units right of 112. Its 59m59s are
  // 59.98 minutes, times 12 gives 719.8 units.
  EXPECT_NE(page.find("<g class=\"band\"><title>+59m59.000s of silence, 06:00:01'000 to "
                      "07:00:00'000, ended by line 4: EQP 07:00:00&#39;000 &lt;b&gt;LOUD&lt;"
                      "/b&gt; &amp; &quot;x&quot;</title><rect x=\"112.2\" y=\"10.0\" "
                      "width=\"719.8\" height=\"200.0\"></rect></g>"),
            std::string::npos);
  // 07:00 is 60 minutes in: 112 + 60 * 12 = 832. The 45 seconds are 0.75 * 12 = 9 units wide. The
  // newline that ends the log line is left out of the title, while the escape byte before it is
  // shown.
  EXPECT_NE(page.find("<g class=\"band\"><title>+45.000s of silence, 07:00:00'000 to "
                      "07:00:45'000, ended by line 5: EQP 07:00:45&#39;000 &#x201C;Q&#x201D;"
                      "&#x241B;</title><rect x=\"832.0\" y=\"10.0\" width=\"9.0\" "
                      "height=\"200.0\"></rect></g>"),
            std::string::npos);
  EXPECT_EQ(count_of(page, "<text class=\"length\""), 1u);
  // The length is centred on its band: 112.2 + 719.8 / 2 = 472.1.
  EXPECT_NE(page.find("<text class=\"length\" x=\"472.1\" y=\"28.0\">+59m59.000s</text>"),
            std::string::npos);
  // The strip of the whole day shows both, and frames 06:00 to 08:00.
  EXPECT_EQ(count_of(page, "<rect class=\"strip-band\""), 2u);
  // The strip has one unit a minute, also from x = 112: 06:00 is at 112 + 360 = 472, and two hours
  // are 120 wide.
  EXPECT_NE(page.find("<rect class=\"window\" x=\"472.0\" y=\"2.0\" width=\"120.0\""),
            std::string::npos);
  // The class is left without its closing quote so that the row marked "silence outside" is
  // counted too.
  EXPECT_EQ(count_of(page, "<tr class=\"silence"), 3u);
  const size_t longest = page.find("<td class=\"length\">+17h59m15.000s</td>");
  const size_t second = page.find("<td class=\"length\">+59m59.000s</td>");
  const size_t third = page.find("<td class=\"length\">+45.000s</td>");
  // Checking the last position is enough. A missing text gives npos, the largest value, so if
  // either of the other two were missing, one of the comparisons below would fail.
  ASSERT_NE(third, std::string::npos);
  EXPECT_LT(longest, second);
  EXPECT_LT(second, third);
  EXPECT_NE(page.find("<tr class=\"silence outside\"><td class=\"number\">1</td><td "
                      "class=\"time\">07:00:45'000</td><td class=\"time\">25:00:00'000"),
            std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
}

TEST(TimelinePage, DrawsTheLinesAsBarsOfAFewMinutes) {
  DayTimeline timeline;
  // These four lines share one bar, which as the fullest takes the whole height of 200. The single
  // line at minute 1439, 23:59, falls in the bar from 23:55 and gets a quarter of it: 50 high,
  // from y = 160 down to 210.
  for (int i = 0; i < 4; ++i)
    timeline.add_line(60000 * 90 + i, true);  // 01:30, the busiest minute
  timeline.add_line(60000 * 1439, true);
  const std::string page = page_of(timeline);
  // The hours 01:00 to 24:00, a minute about a unit wide: bars of 5 minutes.
  EXPECT_EQ(count_of(page, "<rect class=\"minute\""), 2u);
  // The 23 hours shown are 1380 minutes on 1440 units, about 1.043 a minute. 01:30 is 30 minutes
  // in, at 112 + 31.3 = 143.3. Five minutes are 5.2 units, and the bar is drawn one unit narrower,
  // which keeps neighbours apart.
  EXPECT_NE(page.find("<rect class=\"minute\" x=\"143.3\" y=\"10.0\" width=\"4.2\" "
                      "height=\"200.0\"><title>01:30 to 01:35: 4 lines</title></rect>"),
            std::string::npos);
  EXPECT_NE(page.find("<rect class=\"minute\" x=\"1546.8\" y=\"160.0\" width=\"4.2\" "
                      "height=\"50.0\"><title>23:55 to 24:00: 1 line</title></rect>"),
            std::string::npos);
  EXPECT_NE(page.find("lines written in 5 minutes (the scale on the left: lines per 5 minutes)"),
            std::string::npos);
  EXPECT_NE(page.find("<title>lines per 5 minutes</title>"), std::string::npos);
  EXPECT_NE(page.find("<p id=\"no-silence\">"), std::string::npos);
  EXPECT_NE(page.find("<td id=\"longest\">-</td>"), std::string::npos);
  // The 24 hour ticks, 01:00 to 24:00.
  EXPECT_EQ(count_of(page, "<g class=\"hour\">"), 24u);
  EXPECT_NE(page.find(">01:00</text>"), std::string::npos);
  EXPECT_NE(page.find(">24:00</text>"), std::string::npos);
  EXPECT_EQ(page.find(">00:00</text></g>"), std::string::npos);
}

TEST(TimelinePage, SaysHowManyMoreSilencesThereWere) {
  DayTimeline timeline;
  // Silence i lasts i seconds, so they arrive shortest first, and each one after the thousandth
  // has to push out the shortest kept. Those of 235 to 1234 seconds remain; the 234 shorter ones
  // drop out, though the count in the header still includes them.
  for (int32_t i = 1; i <= 1234; ++i) {
    timeline.add_line(i * 1000, true);
    timeline.add_silence(0, i * 1000, "line", false);
  }
  const std::string page = page_of(timeline);
  EXPECT_NE(page.find("<td id=\"silence-count\">1,234</td>"), std::string::npos);
  EXPECT_NE(page.find("<p class=\"note\" id=\"left-out\">The 1,000 longest silences are drawn "
                      "and listed; 234 more were shorter and are not.</p>"),
            std::string::npos);
  EXPECT_EQ(count_of(page, "<tr class=\"silence\">"), 1000u);
  EXPECT_EQ(count_of(page, "<g class=\"band\">"), 1000u);
  // The two sides of the cut: 234 seconds is the longest silence dropped, 235 the shortest kept.
  EXPECT_EQ(page.find("<td class=\"length\">+3m54.000s</td>"), std::string::npos);  // 234 s
  EXPECT_NE(page.find("<td class=\"length\">+3m55.000s</td>"), std::string::npos);
}

TEST(TimelinePage, SaysWhenTheLogWasNotReadToItsEnd) {
  PageHeading heading;
  EXPECT_EQ(page_of(sample_timeline(), heading).find("id=\"read-error\""), std::string::npos);
  heading.read_error = true;
  EXPECT_NE(page_of(sample_timeline(), heading).find("<p class=\"note\" id=\"read-error\">"),
            std::string::npos);
}

TEST(TimelinePageFile, HoldsThePageOrSaysItCouldNotBeWritten) {
  const ScratchFolder folder;
  const std::filesystem::path& dir = folder.path();
  const DayTimeline timeline = sample_timeline();
  const PageHeading heading = {"log", "261221", 30};
  const std::filesystem::path page = dir / "page.html";
  // Longer than the page: must not stay behind it.
  write_file(page, std::string(3 << 20, 'x'));
  ASSERT_TRUE(write_timeline_page_file(page.string(), heading, timeline));
  // The file must hold exactly what the callback receives for the same heading and timeline.
  EXPECT_EQ(read_file(page), page_of(timeline, heading));
  // A folder, and a file in a folder that is not there.
  EXPECT_FALSE(write_timeline_page_file(dir.string(), heading, timeline));
  EXPECT_FALSE(write_timeline_page_file((dir / "none" / "page.html").string(), heading, timeline));
}

TEST(UnitLanes, TheBusiestUnitsHaveLanesOfTheirOwnAndTheRestShareOne) {
  PerUnitState units;
  // Unit i speaks i + 1 times; 25 units.
  for (int i = 0; i < 25; ++i) {
    for (int line = 0; line <= i; ++line)
      units.take_timed_line(unit_word("U" + std::to_string(i)), 1000 * (line + 1));
  }
  // Units are numbered in the order they first spoke, so U3 is unit 3. It is silent from 1000 to
  // 60000 ms at the end, 59000 ms.
  const UnitLanes lanes = unit_lanes_of(units, {{3, 1000, 60000}});
  ASSERT_EQ(lanes.names.size(), UnitLanes::kMaxUnitLanes + 1);
  // Lanes go by number of lines, most first: U24 with 25 lines leads and U5 with 6 takes the last
  // lane of its own. U4 and the quieter units share the lane after it, at index kMaxUnitLanes.
  EXPECT_EQ(lanes.names.front(), "U24");
  EXPECT_EQ(lanes.names[UnitLanes::kMaxUnitLanes - 1], "U5");
  EXPECT_EQ(lanes.names.back(), "other");
  EXPECT_EQ(lanes.lane_of(24), 0u);
  EXPECT_EQ(lanes.lane_of(5), UnitLanes::kMaxUnitLanes - 1);
  EXPECT_EQ(lanes.lane_of(4), UnitLanes::kMaxUnitLanes);
  EXPECT_EQ(lanes.lane_of(0), UnitLanes::kMaxUnitLanes);
  ASSERT_EQ(lanes.to_end.size(), 1u);
  // The entry keeps the unit's number, not its lane: unit 3 is among those in "other".
  EXPECT_EQ(lanes.to_end[0].unit, 3u);
  EXPECT_EQ(lanes.to_end[0].length_ms, 59000);

  // A few units: a lane each, no "other"; the unit "" is shown as (none).
  PerUnitState few;
  // PUMP speaks first but only once, the unnamed unit twice, so the unnamed one gets the first
  // lane.
  few.take_timed_line(unit_word("PUMP"), 1000);
  few.take_timed_line(UnitWord(), 2000);
  few.take_timed_line(UnitWord(), 3000);
  const UnitLanes two = unit_lanes_of(few, {});
  EXPECT_EQ(two.names, (std::vector<std::string>{"(none)", "PUMP"}));
  EXPECT_EQ(two.cut, (std::vector<bool>{false, false}));
}

TEST(UnitLanes, MarksANameThatFillsTheUnitWordAsOneThatMayGoOn) {
  PerUnitState units;
  units.take_timed_line(unit_word("OPERATOR"), 1000);  // kept as OPERATO
  units.take_timed_line(unit_word("SENSOR"), 2000);
  const UnitLanes lanes = unit_lanes_of(units, {});
  // The names stay as they were kept, with the cut flagged separately; the ellipsis is added only
  // when the page is written.
  EXPECT_EQ(lanes.names, (std::vector<std::string>{"OPERATO", "SENSOR"}));
  EXPECT_EQ(lanes.cut, (std::vector<bool>{true, false}));
  PageHeading heading;
  // The heading holds only a pointer, so the lanes must outlive the writing of the page. The
  // timeline passed is empty: the names come from the lanes alone.
  heading.lanes = &lanes;
  const std::string page = page_of(DayTimeline(), heading);
  EXPECT_NE(page.find(">OPERATO&#x2026;</text>"), std::string::npos);
  EXPECT_NE(page.find("<title>OPERATO&#x2026;: a unit's name is kept to its first 7 bytes</title>"),
            std::string::npos);
  EXPECT_NE(page.find(">SENSOR</text>"), std::string::npos);
}

}  // namespace
