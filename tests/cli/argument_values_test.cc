// Copyright 2026 The gap_report authors.
//
// The values of --check's options, as the command line takes them.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/command_line.h"

namespace {

// --check's ranges: read in the plugins' syntax, written back in the
// performance data's, and a critical range that could alert before the
// warning one refused.
TEST(CheckRanges, AreReadInThePluginsSyntaxAndWrittenBack) {
  // A critical range passes when it alerts on no silence that the warning range lets through. With
  // warning 10:30, critical 60 passes, since above 60 is also outside 10 to 30, but 20 is refused:
  // a silence of 25 would be CRITICAL without a WARNING. Equal ranges pass. Critical 0:40 beside
  // warning -5:30 passes too, so values below 0, such as -3, do not count as silences here.
  const struct {
    std::vector<std::string> args;
    const char* warning;   ///< the warning range as written back; null: refused
    const char* critical;  ///< the critical one, "" for none; or the refusal
  } cases[] = {
      {{"--check", "261221", "30"}, "30", ""},
      {{"--check", "-w", "30", "261221"}, "30", ""},
      {{"--check", "--warning=0:30", "261221"}, "30", ""},
      {{"--check", "-w", "30:", "261221"}, "30:", ""},
      {{"--check", "-w", "~:30", "-c", "~:60", "261221"}, "~:30", "~:60"},
      {{"--check", "-w", "10:30", "-c", "5:60", "--log", "a.log"}, "10:30", "5:60"},
      {{"--check", "-w", "@10:30", "-c", "@15:20", "261221"}, "@10:30", "@15:20"},
      {{"--check", "-w", "2.5e1", "-c", "1e9", "261221"}, "25", "1000000000"},
      {{"--check", "-w", "0.001", "261221"}, "0.001", ""},
      {{"--check", "-w", "-5:30", "-c", "0:40", "261221"}, "-5:30", "40"},
      {{"--check", "--critical", "60", "261221", "30"}, "30", "60"},
      {{"--check", "--critical", "30", "261221", "30"}, "30", "30"},
      {{"--check", "-c", "20", "261221", "30"},
       nullptr,
       "option --critical '20' is refused: it alerts on silences that the warning range '30' does "
       "not, so a check would be CRITICAL before WARNING"},
      {{"--check", "-w", "10:30", "-c", "60", "261221"}, "10:30", "60"},
      {{"--check", "-w", "10:30", "-c", "20", "261221"},
       nullptr,
       "option --critical '20' is refused: it alerts on silences that the warning range '10:30' "
       "does not, so a check would be CRITICAL before WARNING"},
      {{"--check", "-w", "30", "-c", "@40:50", "261221"}, "30", "@40:50"},
      {{"--check", "-w", "@40:50", "-c", "30", "261221"},
       nullptr,
       "option --critical '30' is refused: it alerts on silences that the warning range '@40:50' "
       "does not, so a check would be CRITICAL before WARNING"},
      {{"--check", "-w", "30:10", "261221"},
       nullptr,
       "option --warning '30:10' is refused: its start comes after its end; a RANGE"},
      {{"--check", "-w", ":30", "261221"},
       nullptr,
       "option --warning ':30' is refused: its start is missing before ':'"},
      {{"--check", "-w", "a:30", "261221"},
       nullptr,
       "option --warning 'a:30' is refused: its start"},
      {{"--check", "-w", "", "261221"}, nullptr, "option --warning '' is refused: it is empty"},
      {{"--check", "-w", "1e39", "261221"},
       nullptr,
       "option --warning '1e39' is refused: it holds a number that is not finite"},
      {{"--check", "-w", "30", "261221", "30"},
       nullptr,
       "unexpected argument '30': with --warning, THRESHOLD is left out; the arguments are -w "
       "RANGE DAY"},
      {{"--check", "-w", "30"}, nullptr, "missing DAY: the arguments are -w RANGE DAY"},
      {{"-w", "30", "261221"}, nullptr, "option --warning goes with --check"},
      {{"-t", "5", "261221", "30"}, nullptr, "option --timeout goes with --check"},
      {{"--check", "-t", "-1", "261221", "30"},
       nullptr,
       "option --timeout '-1' is refused: a number of seconds above 0: 10, 2.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    CommandLine line;
    std::string error;
    const bool accepted = parse_command_line(c.args, false, &line, &error);
    // A null `warning` marks a refused row. The assertion ends the test on a mismatch, before
    // ranges are read from a line that was not accepted.
    ASSERT_EQ(accepted, c.warning != nullptr) << error;
    if (!accepted) {
      // rfind from position 0 tests for a prefix, so a row may give just the start of a message:
      // "option --warning 'a:30' is refused: its start" leaves out the rest.
      EXPECT_EQ(error.rfind(c.critical, 0), 0u) << error;
      continue;
    }
    // Set for a bare THRESHOLD as well: `--check 261221 30` must give the same warning range as
    // `-w 30`.
    ASSERT_TRUE(line.warning);
    // text() writes a normal form, not the argument as typed: a start of 0 is left out, so 0:30
    // becomes 30, and 2.5e1 becomes 25.
    EXPECT_EQ(line.warning->text(), c.warning);
    EXPECT_EQ(line.critical ? line.critical->text() : "", c.critical);
    // Each accepted row names one log, by DAY or by --log, and the value of a range option must
    // not be taken for another.
    EXPECT_EQ(line.logs.size(), 1u);
  }
}

}  // namespace
