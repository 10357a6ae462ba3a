// Copyright 2026 The gap_report authors.
//
// The argument mode's report: as the dialogue writes it for the same answers,
// with --gap, from another file, standard input or a pipe, by each kernel, and
// when the log cannot be read or the report cannot be written.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "argument_run_table.h"
#include "end_to_end_support.h"
#include "fixtures.h"

namespace {

/// The log of threshold 30 at `path` in the working folder, given as --log.
ArgCase log30_at(const char* name, const std::string& path) {
  return with({name, {"--log", path, "30"}, log30(), report30(), 0, "", LogAt::kNamedFile},
              [path](ArgCase* c) { c->log_name = path; });
}

std::vector<ArgCase> report_rows() {
  return {
      // The report, as the dialogue writes it for the same answers.
      {"DayAndThreshold", {"261221", "30"}, log30(), report30()},
      {"ThresholdAsTheDialogueReadsIt",
       {"261221", "0.1"},
       ev("10:00:00'000") + ev("10:00:00'100") + ev("10:00:00'201"),
       ev("10:00:00'201")},
      {"NothingReported", {"261221", "60"}, log30(), ""},
      {"EmptyLog", {"261221", "0"}, "", ""},
      {"StartEventsAndFirstLineLeftOut",
       {"261221", "30"},
       ev("09:00:00'000") + ev("10:00:00'000", "START") + ev("10:00:10'000") + ev("10:01:00'000"),
       ev("10:01:00'000")},
      {"OptionsAfterTheArguments", {"261221", "30", "--gap"}, log30(), "+30.001s\t" + report30()},
      {"EndOfOptions", {"--", "261221", "30"}, log30(), report30()},

      // --gap: the silence before each line.
      {"GapUnderASecond",
       {"--gap", "261221", "0.5"},
       ev("10:00:00'000") + ev("10:00:00'999") + ev("10:00:01'000"),
       "+0.999s\t" + ev("10:00:00'999")},
      {"GapJustUnderAMinute",
       {"--gap", "261221", "30"},
       ev("10:00:00'000") + ev("10:00:59'999"),
       "+59.999s\t" + ev("10:00:59'999")},
      {"GapOfExactlyAMinute",
       {"--gap", "261221", "30"},
       ev("10:00:00'000") + ev("10:01:00'000"),
       "+1m00.000s\t" + ev("10:01:00'000")},
      {"GapJustUnderAnHour",
       {"--gap", "261221", "30"},
       ev("10:00:00'000") + ev("10:59:59'999"),
       "+59m59.999s\t" + ev("10:59:59'999")},
      {"GapOfHours",
       {"--gap", "261221", "30"},
       ev("08:00:00'000") + ev("10:05:02'310"),
       "+2h05m02.310s\t" + ev("10:05:02'310")},
      // 596 h is the last whole hour below 2^31 ms; 597 h wraps to a negative
      // stamp, yet the gap between them is one hour.
      {"GapAcrossAWrappedStamp",
       {"--gap", "261221", "30"},
       ev("00:00:01'000") + ev("596:00:00'000") + ev("597:00:00'000"),
       "+595h59m59.000s\t" + ev("596:00:00'000") + "+1h00m00.000s\t" + ev("597:00:00'000")},
      {"GapBeforeEachLineOfAReport",
       {"--gap", "261221", "1"},
       ev("10:00:00'000") + ev("10:00:02'500") + "\n" + ev("10:00:04'000") + ev("10:00:04'500"),
       "+2.500s\t" + ev("10:00:02'500") + "+1.500s\t" + ev("10:00:04'000")},
      {"GapBeforeALineLongerThanTheReadersBuffer",
       {"--gap", "261221", "30"},
       ev("10:00:00'000") + huge_line() + "\r\n" + ev("10:06:00'000"),
       "+5m00.000s\t" + huge_line() + "\n" + "+1m00.000s\t" + ev("10:06:00'000")},

      // --log: another file, or standard input.
      {"LogFile", {"--log", "logs/old.log", "30"}, log30(), report30(), 0, "", LogAt::kNamedFile},
      {"LogFileWithEquals",
       {"--gap", "--log=logs/old.log", "30"},
       log30(),
       "+30.001s\t" + report30(),
       0,
       "",
       LogAt::kNamedFile},
      {"LogFromStandardInput",
       {"--log", "-", "30"},
       log30(),
       report30(),
       0,
       "",
       LogAt::kStandardInput},
      {"LogFromAPipe",
       {"--log", "-", "--gap", "30"},
       log30(),
       "+30.001s\t" + report30(),
       0,
       "",
       LogAt::kPipe},
      {"LongLinesFromAPipe",
       {"--log", "-", "30"},
       ev("10:00:00'000") + huge_line() + "\r\n" + "EQP 10:05:10'000 MOTOR RUN OK " +
           filler(400 * 1024) + "\n" + ev("10:06:00'000") + huge_line(),
       huge_line() + "\n" + ev("10:06:00'000"),
       0,
       "",
       LogAt::kPipe},
      {"CtrlZEndsAPipedLog",
       {"--log", "-", "30"},
       ev("10:00:00'000") + ev("10:01:00'000") + "\x1a" + ev("10:02:00'000"),
       ev("10:01:00'000"),
       0,
       "",
       LogAt::kPipe},
      {"EmptyPipe", {"--log", "-", "30"}, "", "", 0, "", LogAt::kPipe},

      // Logs named outside the ANSI code page.
      log30_at("LogInAFolderNamedInJapanese", "\u65E5\u672C\u8A9E/old.log"),
      log30_at("LogInAFolderNamedInCyrillic", "\u042E\u0440\u0438\u0439/old.log"),
      with({"NoBestFitForAMissingLog",
            {"--log", "bf/\u0142.log", "30"},
            "",
            "",
            1,
            about("bf/\u0142.log", cannot_open_because("no such file")),
            LogAt::kNone},
           // The ANSI code page's best fit for "ł" is "l".
           [](ArgCase* c) {
             c->files = {{"bf/l.log", log30()}};
           }),
      with({"LongLinesFromAPipeSpooledUnderACyrillicName",
            {"--log", "-", "30"},
            ev("10:00:00'000") + huge_line() + "\n" + ev("10:06:00'000"),
            huge_line() + "\n" + ev("10:06:00'000"),
            0,
            "",
            LogAt::kPipe,
            Only::kPosix},
           [](ArgCase* c) {
             c->temporary_folder = "\u0414\u043C\u0438\u0442\u0440\u0438\u0439";
             c->only_because = "Wine takes the temporary folder from its own registry, not $TMPDIR";
           }),

      // The log cannot be opened or read.
      {"NoLog",
       {"261221", "30"},
       "",
       "",
       1,
       about("./Log/Log[261221]/EQP_LOG261221.log", cannot_open_because("no such file")),
       LogAt::kNone},
      {"NoNamedLog",
       {"--log", "logs/old.log", "30"},
       "",
       "",
       1,
       about("logs/old.log", cannot_open_because("no such file")),
       LogAt::kNone},
      {"FolderAtTheLogsPath",
       {"261221", "30"},
       "",
       "",
       1,
       about("./Log/Log[261221]/EQP_LOG261221.log", cannot_open_because("a folder")),
       LogAt::kFolder},
      {"ReadError",
       {"--log", "logs/old.log", "30"},
       "",
       "",
       1,
       kCannotRead,
       LogAt::kUnreadable,
       Only::kPosix},

      // The byte kernel, forced by the environment: each gives the same report,
      // and --version says which one ran.
      with_kernel("sse2",
                  ArgCase{"Version",
                          {"--version"},
                          log30(),
                          std::string("gap_report ") + GAP_REPORT_VERSION + "\nkernel: sse2\n"}),
      with_kernel("swar",
                  ArgCase{"VersionWithThePlainestKernel",
                          {"--version"},
                          log30(),
                          std::string("gap_report ") + GAP_REPORT_VERSION + "\nkernel: swar\n"}),
      with_kernel("sse2",
                  ArgCase{"ReportWithTheSse2Kernel", {"261221", "30"}, log30(), report30()}),
      with_kernel("swar", ArgCase{"ReportWithThePlainestKernel",
                                  {"--gap", "261221", "30"},
                                  log30(),
                                  "+30.001s\t" + report30()}),
      with_kernel(
          "mmx",
          ArgCase{"UnknownKernel",
                  {"261221", "30"},
                  log30(),
                  "",
                  2,
                  "GAP_REPORT_KERNEL: no kernel named 'mmx' (there are: avx2 sse41 sse2 swar)\n"}),

      // Memory runs out: a message, not an abort.
      with({"OutOfMemory",
            {"261221", "30"},
            log30(),
            "",
            1,
            kCannotRead,
            LogAt::kDayPath,
            Only::kPosix},
           [](ArgCase* c) {
             c->limits = "ulimit -v 7600";
             c->only_because = "the memory limit is the shell's ulimit -v, below what Wine needs";
           }),

      // The report cannot be written.
      {"FullDisk",
       {"261221", "30"},
       log30(),
       "",
       1,
       kCannotWrite,
       LogAt::kDayPath,
       Only::kAny,
       Output::kFull},
      {"FullDiskWithAPipedLog",
       {"--log", "-", "30"},
       log30(),
       "",
       1,
       kCannotWrite,
       LogAt::kPipe,
       Only::kAny,
       Output::kFull},
      {"ClosedStandardOutput",
       {"--gap", "261221", "30"},
       log30(),
       "",
       1,
       kCannotWrite,
       LogAt::kDayPath,
       Only::kAny,
       Output::kClosed},
      {"HelpToAClosedStandardOutput",
       {"--help"},
       log30(),
       "",
       1,
       kCannotWrite,
       LogAt::kDayPath,
       Only::kAny,
       Output::kClosed},

  };
}

INSTANTIATE_TEST_SUITE_P(Report, ArgumentModeRun, ::testing::ValuesIn(report_rows()), row_name);

}  // namespace
