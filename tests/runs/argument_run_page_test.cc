// Copyright 2026 The gap_report authors.
//
// --html: the timeline page besides the report, which stays the same, and the
// page that cannot be written.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "argument_run_table.h"
#include "end_to_end_support.h"
#include "fixtures.h"

namespace {

/// An old page.html, and a disk that fills up before a new page is whole:
/// files of at most 2 blocks of 512 bytes, which the report fits in and the
/// page does not.
void page_fills_the_disk(ArgCase* c) {
  c->files = {{"page.html", "the page before\n"}};
  c->limits = "trap '' XFSZ; ulimit -f 2";
  c->only_because =
      "the full disk is a file size limit of the shell's, which Wine's start-up does not live "
      "with";
}

/// A day with a silence at 08:00 and one in the lunch that with_lunch()
/// plans.
std::string planned_log() {
  return ev("08:00:00'000") + ev("08:00:45'000") + ev("12:00:10'000") + ev("12:44:50'000");
}
void with_lunch(ArgCase* c) {
  c->files = {{"planned.txt", "daily 12:00-12:45 <lunch>\n"}};
}

std::vector<ArgCase> page_rows() {
  return {
      // --html: the timeline page besides the report, which stays the same.
      {"PageBesidesTheReport",
       {"--html", "page.html", "261221", "30"},
       log30() + "\n",
       report30(),
       0,
       "",
       LogAt::kDayPath,
       Only::kAny,
       Output::kFile,
       {"<td id=\"log\">./Log/Log[261221]/EQP_LOG261221.log</td>", "<td id=\"day\">261221</td>",
        "<td id=\"threshold\">30 s</td>", "<td id=\"lines-read\">4</td>",
        "<td id=\"lines-without-time\">1</td>", "<td id=\"silence-count\">1</td>",
        "<td class=\"length\">+30.001s</td><td class=\"number\">3</td>"}},
      // --planned: the planned time hatched, the planned silence lighter,
      // the hours' availability in a strip, on the day's page and on each
      // day's row.
      with({"PageOfPlannedTime",
            {"--html", "page.html", "--planned", "planned.txt", "261221", "30"},
            planned_log(),
            ev("08:00:45'000") + ev("12:00:10'000"),
            0,
            "",
            LogAt::kDayPath,
            Only::kAny,
            Output::kFile,
            {"<td id=\"silence-count\">2</td>", "<td id=\"planned-silence-count\">1</td>",
             "<title>&lt;lunch&gt;: planned, 12:00 to 12:45</title>",
             "<g class=\"band planned\"><title>+44m40.000s of silence",
             "<svg class=\"availability\""}},
           with_lunch),
      with(over_logs(
               "DaysPageOfPlannedTime",
               {"--html", "page.html", "--planned", "planned.txt", "261221", "261222", "30"},
               {{day_log_name("261221"), planned_log()}, {day_log_name("261222"), planned_log()}},
               "261221\t" + ev("08:00:45'000") + "261221\t" + ev("12:00:10'000") + "261222\t" +
                   ev("08:00:00'000") + "261222\t" + ev("08:00:45'000") + "261222\t" +
                   ev("12:00:10'000")),
           [](ArgCase* c) {
             with_lunch(c);
             c->page = {"<td class=\"plot\"><svg class=\"row\"",
                        "</svg><svg class=\"availability\"",
                        "<g class=\"band planned\"><title>+44m40.000s of silence"};
           }),
      {"PageOfAPipedLogWithGaps",
       {"--gap", "--log", "-", "--html=page.html", "30"},
       log30() + ev("25:00:00'000"),
       "+30.001s\t" + report30() + "+14h58m59.999s\t" + ev("25:00:00'000"),
       0,
       "",
       LogAt::kPipe,
       Only::kAny,
       Output::kFile,
       {"<td id=\"log\">standard input</td>", "<td id=\"day\">-</td>",
        "<td id=\"outside-day\">1</td>", "<tr class=\"silence outside\">"}},
      // The days' page counts a day's silent time within the day, as
      // --summary does: the silence across midnight not in full.
      with(
          over_logs("DaysPageCountsTheTimeWithinEachDay",
                    {"--html", "page.html", "261221", "261222", "30"},
                    {{day_log_name("261221"), ev("00:00:01'000")},
                     {day_log_name("261222"), ev("23:00:00'000")}},
                    "261222\t" + ev("23:00:00'000")),
          [](ArgCase* c) {
            c->page = {"1 lines<br>1 silence, 95.83% silent", "2 lines, 1 silences, 47.92% silent"};
          }),
      {"PageCannotBeWritten",
       {"--html", "no/such/folder/page.html", "261221", "30"},
       log30(),
       report30(),
       1,
       kCannotWritePage},
      with({"PageNamedOutsideTheAnsiCodePage",
            {"--html", "\u03A9page.html", "261221", "30"},
            log30(),
            report30(),
            0,
            "",
            LogAt::kDayPath,
            Only::kAny,
            Output::kFile,
            {"<td id=\"day\">261221</td>"}},
           [](ArgCase* c) {
             c->page_name = "\u03A9page.html";
             // The ANSI code page's best fit for "Ω" is "O".
             c->files = {{"Opage.html", "an older page\n"}};
           }),
      with(
          {"PageOnTheNullDevice",
           {"--html", "/dev/null", "261221", "30"},
           log30(),
           report30(),
           1,
           kCannotWritePage,
           LogAt::kDayPath,
           Only::kPosix},
          [](ArgCase* c) { c->only_because = "Windows' null device is NUL, in a row of its own"; }),
      {"PageOnTheNulDevice",
       {"--html", "nul.html", "261221", "30"},
       log30(),
       report30(),
       1,
       kCannotWritePage,
       LogAt::kDayPath,
       Only::kWindows},
      with({"PageIntoAFifoNobodyReads",
            {"--html", "page.fifo", "261221", "30"},
            log30(),
            report30(),
            1,
            kCannotWritePage,
            LogAt::kDayPath,
            Only::kPosix},
           [](ArgCase* c) {
             c->fifos = {"page.fifo"};
             c->only_because = "Windows has no FIFO in its folders";
           }),
      with({"PageThatFillsTheDiskLeavesTheOldOne",
            {"--html", "page.html", "261221", "30"},
            log30(),
            report30(),
            1,
            kCannotWritePage,
            LogAt::kDayPath,
            Only::kPosix},
           page_fills_the_disk),
      with({"PageOfSeveralDaysThatFillsTheDiskLeavesTheOldOne",
            {"--html", "page.html", "261220", "261221", "30"},
            log30(),
            "261221\t" + report30(),
            1,
            about("./Log/Log[261220]/EQP_LOG261220.log", cannot_open_because("no such file")) +
                kCannotWritePage,
            LogAt::kDayPath,
            Only::kPosix},
           page_fills_the_disk),
      {"PageAfterAReadError",
       {"--log", "logs/old.log", "--html", "page.html", "30"},
       "",
       "",
       1,
       kCannotRead,
       LogAt::kUnreadable,
       Only::kPosix,
       Output::kFile,
       {"<p class=\"note\" id=\"read-error\">", "<td id=\"lines-read\">0</td>"}},

  };
}

INSTANTIATE_TEST_SUITE_P(Page, ArgumentModeRun, ::testing::ValuesIn(page_rows()), row_name);

}  // namespace
