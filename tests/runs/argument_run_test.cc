// Copyright 2026 The gap_report authors.
//
// Runs the built program with arguments, as a script would, in a scratch
// working folder, and compares its standard output, standard error and exit
// status with the expected ones. No prompt and no pause may appear.
//
// The same table runs against the Windows build under Wine, with the
// variables of end_to_end_test.cc (GAP_REPORT_PROGRAM, GAP_REPORT_CRLF).

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "end_to_end_support.h"
#include "program_runner.h"
#include "scan/log_reader.h"

namespace {

namespace fs = std::filesystem;

/// The longest argument Linux passes on (128 KiB with its NUL); Windows
/// takes at most 32,767 characters on a whole command line.
constexpr size_t kLongestArgument = 128 * 1024 - 1;
/// For the runs that pipe hundreds of MiB through the program.
constexpr auto kLongRunLimit = std::chrono::seconds(280);

/// The Windows build: its streams are text mode, and "/?" asks for the help.
bool windows_program() {
  return text_mode_streams();
}

/// A refused command line's message on standard error.
std::string usage(const std::string& message) {
  return "gap_report: " + message + " (see gap_report --help)\n";
}

enum class LogAt {
  kDayPath,        ///< the day's path, ./Log/Log[261221]/EQP_LOG261221.log
  kNamedFile,      ///< logs/old.log in the working folder
  kStandardInput,  ///< a file on standard input
  kPipe,           ///< a pipe on standard input, written as the program reads it
  kNone,           ///< nowhere
  kFolder,         ///< a folder at the day's path
  kUnreadable,     ///< at logs/old.log, a file that opens but fails every read
};

enum class Only { kAny, kPosix, kWindows };

struct ArgCase {
  const char* name;
  std::vector<std::string> args;
  std::string log;
  std::string out;  ///< standard output, as the program writes it
  int status = 0;
  std::string err = "";
  LogAt at = LogAt::kDayPath;
  Only only = Only::kAny;
  Output output = Output::kFile;
  /// What the page written to page.html in the working folder must hold,
  /// each a part of it; none when no page is to be there.
  std::vector<std::string> page = {};
  /// GAP_REPORT_KERNEL for the run; unset when empty.
  std::string kernel = "";
  /// Where LogAt::kNamedFile puts the log, in the working folder.
  std::string log_name = "logs/old.log";
  /// The file of the page that `page` tells of, in the working folder.
  std::string page_name = "page.html";
  /// Files made in the working folder before the run (name, bytes); each must
  /// hold the same bytes after it.
  std::vector<std::pair<std::string, std::string>> files = {};
  /// FIFOs made in the working folder, which nothing reads.
  std::vector<std::string> fifos = {};
  /// Shell commands that set the run's limits before the program starts
  /// ("ulimit -v 7000"); a POSIX shell runs them.
  std::string limits = "";
  /// A folder made under the test's own, named so, as the temporary folder
  /// ($TMPDIR) of the run.
  std::string temporary_folder = "";
  /// Why the row runs on one platform only, where `only` says so.
  std::string only_because = "";
  /// More logs in the working folder: each path and what it holds.
  std::vector<std::pair<std::string, std::string>> more_logs = {};
  /// Standard output is written as bytes on every platform (CSV, JSON Lines).
  bool binary_out = false;
  /// GAP_REPORT_TEST_NOW for the run (yymmdd HH:MM:SS'mmm); unset when empty.
  std::string now = "";
};

/// `c` with the fixtures of `change` applied.
ArgCase with(ArgCase c, const std::function<void(ArgCase*)>& change) {
  change(&c);
  return c;
}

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

/// The path of the day's log in the working folder.
std::string day_file(const std::string& day_code) {
  return "Log/Log[" + day_code + "]/EQP_LOG" + day_code + ".log";
}

/// A run over the logs `logs` (paths in the working folder and what each holds).
ArgCase over_logs(const char* name, std::vector<std::string> args,
                  std::vector<std::pair<std::string, std::string>> logs, std::string out,
                  int status = 0, std::string err = "") {
  ArgCase c{name, std::move(args), "", std::move(out), status, std::move(err), LogAt::kNone};
  c.more_logs = std::move(logs);
  return c;
}

/// `c`, whose standard output is bytes that no text-mode stream touches.
ArgCase as_bytes(ArgCase c) {
  c.binary_out = true;
  return c;
}

/// The message that names its log.
std::string about(const std::string& path, const std::string& message) {
  return "gap_report: " + path + ": " + message;
}

/// `c`, run with GAP_REPORT_KERNEL set to `kernel`.
ArgCase with_kernel(const char* kernel, ArgCase c) {
  c.kernel = kernel;
  return c;
}

void PrintTo(const ArgCase& c, std::ostream* os) {
  *os << c.name;
}

std::vector<ArgCase> cases() {
  const std::string feeds_on_itself = usage(
      "standard output is the log being read (input file is output file); the report would "
      "feed on itself");
  // Threshold 30: the exact 30 s is no gap, 30.001 s is.
  const std::string log30 = ev("10:00:00'000") + ev("10:00:30'000") + ev("10:01:00'001");
  const std::string report30 = ev("10:01:00'001");
  // A command line refused with `message` before the log is read.
  const auto refused = [&](const char* name, std::vector<std::string> args,
                           const std::string& message) {
    return ArgCase{name, std::move(args), log30, "", 2, usage(message)};
  };
  // The log of threshold 30 at `path` in the working folder, given as --log.
  const auto log30_at = [&](const char* name, const std::string& path) {
    return with({name, {"--log", path, "30"}, log30, report30, 0, "", LogAt::kNamedFile},
                [path](ArgCase* c) { c->log_name = path; });
  };
  const std::string day_rule = "1 to 6 bytes, none of them a blank, '/', '\\' or ':'";
  const std::string threshold_rule = "a decimal number of seconds, 0 or more: 30, 2.5, 1e-3";
  const std::string huge = "EQP 10:05:00'000 MOTOR RUN OK " + filler(1100 * 1024);
  // Three units at threshold 30, the whole log never silent for more than
  // 30 s: VALVE goes quiet while the others talk, then never comes back;
  // SENSOR's long silence ends in a start event, its next one is reported;
  // a note without a time keeps VALVE's time and unit, so ends nothing.
  const std::string units_log =
      unit_ev("08:00:00'000", "MOTOR") + unit_ev("08:00:05'000", "SENSOR") +
      unit_ev("08:00:10'000", "VALVE") + unit_ev("08:00:20'000", "MOTOR") +
      unit_ev("08:00:40'000", "MOTOR") + unit_ev("08:00:50'000", "VALVE") +
      "shift change, no time\n" + unit_ev("08:01:00'000", "MOTOR") +
      unit_ev("08:01:10'000", "SENSOR", "START") + unit_ev("08:01:20'000", "MOTOR") +
      unit_ev("08:01:30'000", "SENSOR") + unit_ev("08:01:50'000", "MOTOR") +
      unit_ev("08:02:05'000", "SENSOR", "LATE") + unit_ev("08:02:10'000", "MOTOR");
  const std::string units_report =
      unit_ev("08:00:50'000", "VALVE") + unit_ev("08:02:05'000", "SENSOR", "LATE");
  const std::string valve_to_end =
      "gap_report: unit VALVE silent since 08:00:50'000, +1m20.000s to the end of the log\n";
  // FAN goes quiet for good; the last line has no unit word.
  const std::string pump_fan_log = unit_ev("10:00:00'000", "PUMP") +
                                   unit_ev("10:00:10'000", "FAN") +
                                   unit_ev("10:00:50'000", "PUMP") + "EQP 10:01:00'000\n";
  // 4,098 units speak at 10:00, and the first 4,096 again 30 s later; the
  // last two, beyond the 4,096 told apart, are measured as one.
  std::string many_units;
  for (int i = 0; i < 4098; ++i)
    many_units += unit_ev("10:00:00'000", "U" + std::to_string(i));
  for (int i = 0; i < 4096; ++i)
    many_units += unit_ev("10:00:30'000", "U" + std::to_string(i));
  many_units += unit_ev("10:00:40'000", "U4097");

  return {
      // The report, as the dialogue writes it for the same answers.
      {"DayAndThreshold", {"261221", "30"}, log30, report30},
      {"ThresholdAsTheDialogueReadsIt",
       {"261221", "0.1"},
       ev("10:00:00'000") + ev("10:00:00'100") + ev("10:00:00'201"),
       ev("10:00:00'201")},
      {"NothingReported", {"261221", "60"}, log30, ""},
      {"EmptyLog", {"261221", "0"}, "", ""},
      {"StartEventsAndFirstLineLeftOut",
       {"261221", "30"},
       ev("09:00:00'000") + ev("10:00:00'000", "START") + ev("10:00:10'000") + ev("10:01:00'000"),
       ev("10:01:00'000")},
      {"OptionsAfterTheArguments", {"261221", "30", "--gap"}, log30, "+30.001s\t" + report30},
      {"EndOfOptions", {"--", "261221", "30"}, log30, report30},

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
       ev("10:00:00'000") + huge + "\r\n" + ev("10:06:00'000"),
       "+5m00.000s\t" + huge + "\n" + "+1m00.000s\t" + ev("10:06:00'000")},

      // --per-unit: each unit from its own line before.
      {"PerUnit", {"--per-unit", "261221", "30"}, units_log, units_report, 0, valve_to_end},
      {"PerUnitIsNotThePlainRule", {"261221", "30"}, units_log, ""},
      {"PerUnitWithGaps",
       {"--gap", "--per-unit", "261221", "30"},
       units_log,
       "+40.000s\t" + unit_ev("08:00:50'000", "VALVE") + "+35.000s\t" +
           unit_ev("08:02:05'000", "SENSOR", "LATE"),
       0,
       valve_to_end},
      {"PerUnitFromAPipe",
       {"--log", "-", "--per-unit", "30"},
       units_log,
       units_report,
       0,
       valve_to_end,
       LogAt::kPipe},
      {"PerUnitLongWordsCutAndNoWord",
       {"--per-unit", "--gap", "261221", "30"},
       unit_ev("08:00:00'000", "PRESSURE1") + unit_ev("08:00:20'000", "MOTOR") +
           "EQP 08:00:21'000\n" + unit_ev("08:00:40'000", "PRESSURE2") + "EQP 08:00:41'000\n" +
           "EQP 08:00:42'000  \t\n" + unit_ev("08:00:59'000", "MOTOR"),
       "+40.000s\t" + unit_ev("08:00:40'000", "PRESSURE2") + "+39.000s\t" +
           unit_ev("08:00:59'000", "MOTOR"),
       0,
       ""},
      {"PerUnitNoneSilentToTheEnd",
       {"--per-unit", "261221", "30"},
       unit_ev("08:00:00'000", "MOTOR") + "EQP 08:00:01'000\n" + unit_ev("08:00:40'000", "MOTOR"),
       unit_ev("08:00:40'000", "MOTOR"),
       0,
       "gap_report: unit (none) silent since 08:00:01'000, +39.000s to the end of the log\n"},
      {"PerUnitOverALongLine",
       {"--per-unit", "--gap", "261221", "30"},
       unit_ev("10:00:00'000", "VALVE") + ev("10:00:00'000") + huge + "\n" +
           unit_ev("10:05:30'000", "VALVE"),
       "+5m00.000s\t" + huge + "\n" + "+5m30.000s\t" + unit_ev("10:05:30'000", "VALVE"),
       0,
       ""},
      {"PerUnitBeyond4096Units",
       {"--per-unit", "--gap", "261221", "30"},
       many_units,
       "+40.000s\t" + unit_ev("10:00:40'000", "U4097"),
       0,
       "gap_report: more than 4096 units in the log; the units after them are measured together "
       "as one, (other units)\n"},
      // The check answers for the whole log, and refuses --per-unit as a
      // monitoring system reads it.
      {"PerUnitIsNoCheck",
       {"--check", "--per-unit", "261221", "30"},
       units_log,
       "SILENCE UNKNOWN - option --per-unit goes not with --check, which answers for the whole "
       "log\n",
       3,
       usage("option --per-unit goes not with --check, which answers for the whole log")},
      {"PerUnitPage",
       {"--per-unit", "--html", "page.html", "261221", "30"},
       units_log,
       units_report,
       0,
       valve_to_end,
       LogAt::kDayPath,
       Only::kAny,
       Output::kFile,
       // A lane for each unit, the busiest first, VALVE's silence and its
       // silence to the end in its lane.
       {"<td id=\"silence-count\">2</td>",
        "<td class=\"length\">+40.000s</td><td class=\"number\">6</td>", "id=\"unit-lanes\"",
        ">MOTOR</text>", ">SENSOR</text>",
        ">VALVE</text></g><line x1=\"112.0\" y1=\"82.0\" x2=\"1552.0\" y2=\"82.0\"></line>\n"
        "<g class=\"band\"><title>+40.000s of silence, 08:00:10'000 to 08:00:50'000",
        "<g class=\"band ongoing\"><title>+1m20.000s of silence, 08:00:50'000 to the end of the "
        "log</title>"}},

      // --log: another file, or standard input.
      {"LogFile", {"--log", "logs/old.log", "30"}, log30, report30, 0, "", LogAt::kNamedFile},
      {"LogFileWithEquals",
       {"--gap", "--log=logs/old.log", "30"},
       log30,
       "+30.001s\t" + report30,
       0,
       "",
       LogAt::kNamedFile},
      {"LogFromStandardInput", {"--log", "-", "30"}, log30, report30, 0, "", LogAt::kStandardInput},
      {"LogFromAPipe",
       {"--log", "-", "--gap", "30"},
       log30,
       "+30.001s\t" + report30,
       0,
       "",
       LogAt::kPipe},
      {"LongLinesFromAPipe",
       {"--log", "-", "30"},
       ev("10:00:00'000") + huge + "\r\n" + "EQP 10:05:10'000 MOTOR RUN OK " + filler(400 * 1024) +
           "\n" + ev("10:06:00'000") + huge,
       huge + "\n" + ev("10:06:00'000"),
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

      // --html: the timeline page besides the report, which stays the same.
      {"PageBesidesTheReport",
       {"--html", "page.html", "261221", "30"},
       log30 + "\n",
       report30,
       0,
       "",
       LogAt::kDayPath,
       Only::kAny,
       Output::kFile,
       {"<td id=\"log\">./Log/Log[261221]/EQP_LOG261221.log</td>", "<td id=\"day\">261221</td>",
        "<td id=\"threshold\">30 s</td>", "<td id=\"lines-read\">4</td>",
        "<td id=\"lines-without-time\">1</td>", "<td id=\"silence-count\">1</td>",
        "<td class=\"length\">+30.001s</td><td class=\"number\">3</td>"}},
      {"PageOfAPipedLogWithGaps",
       {"--gap", "--log", "-", "--html=page.html", "30"},
       log30 + ev("25:00:00'000"),
       "+30.001s\t" + report30 + "+14h58m59.999s\t" + ev("25:00:00'000"),
       0,
       "",
       LogAt::kPipe,
       Only::kAny,
       Output::kFile,
       {"<td id=\"log\">standard input</td>", "<td id=\"day\">-</td>",
        "<td id=\"outside-day\">1</td>", "<tr class=\"silence outside\">"}},
      {"PageCannotBeWritten",
       {"--html", "no/such/folder/page.html", "261221", "30"},
       log30,
       report30,
       1,
       kCannotWritePage},
      with({"PageNamedOutsideTheAnsiCodePage",
            {"--html", "\u03A9page.html", "261221", "30"},
            log30,
            report30,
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
           log30,
           report30,
           1,
           kCannotWritePage,
           LogAt::kDayPath,
           Only::kPosix},
          [](ArgCase* c) { c->only_because = "Windows' null device is NUL, in a row of its own"; }),
      {"PageOnTheNulDevice",
       {"--html", "nul.html", "261221", "30"},
       log30,
       report30,
       1,
       kCannotWritePage,
       LogAt::kDayPath,
       Only::kWindows},
      with({"PageIntoAFifoNobodyReads",
            {"--html", "page.fifo", "261221", "30"},
            log30,
            report30,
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
            log30,
            report30,
            1,
            kCannotWritePage,
            LogAt::kDayPath,
            Only::kPosix},
           page_fills_the_disk),
      with({"PageOfSeveralDaysThatFillsTheDiskLeavesTheOldOne",
            {"--html", "page.html", "261220", "261221", "30"},
            log30,
            "261221\t" + report30,
            1,
            "gap_report: ./Log/Log[261220]/EQP_LOG261220.log: " + std::string(kCannotOpen) +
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

      // Logs named outside the ANSI code page.
      log30_at("LogInAFolderNamedInJapanese", "\u65E5\u672C\u8A9E/old.log"),
      log30_at("LogInAFolderNamedInCyrillic", "\u042E\u0440\u0438\u0439/old.log"),
      with({"NoBestFitForAMissingLog",
            {"--log", "bf/\u0142.log", "30"},
            "",
            "",
            1,
            kCannotOpen,
            LogAt::kNone},
           // The ANSI code page's best fit for "ł" is "l".
           [log30](ArgCase* c) {
             c->files = {{"bf/l.log", log30}};
           }),
      with({"LongLinesFromAPipeSpooledUnderACyrillicName",
            {"--log", "-", "30"},
            ev("10:00:00'000") + huge + "\n" + ev("10:06:00'000"),
            huge + "\n" + ev("10:06:00'000"),
            0,
            "",
            LogAt::kPipe,
            Only::kPosix},
           [](ArgCase* c) {
             c->temporary_folder = "\u0414\u043C\u0438\u0442\u0440\u0438\u0439";
             c->only_because = "Wine takes the temporary folder from its own registry, not $TMPDIR";
           }),

      // The log cannot be opened or read.
      {"NoLog", {"261221", "30"}, "", "", 1, kCannotOpen, LogAt::kNone},
      {"NoNamedLog", {"--log", "logs/old.log", "30"}, "", "", 1, kCannotOpen, LogAt::kNone},
      {"FolderAtTheLogsPath", {"261221", "30"}, "", "", 1, kCannotOpen, LogAt::kFolder},
      {"ReadError",
       {"--log", "logs/old.log", "30"},
       "",
       "",
       1,
       kCannotRead,
       LogAt::kUnreadable,
       Only::kPosix},

      // --check: one line and the plugin's status. 261221 is not today, so
      // only the silences within the log count.
      {"CheckOk",
       {"--check", "261221", "60"},
       log30,
       "SILENCE OK - no silence above 60s (3 lines) | longest=0s;60;;0 ongoing=0s;60;;0 "
       "silences=0;;;0 lines=3;;;0\n"},
      {"CheckWarning",
       {"--check", "--critical", "60", "261221", "30"},
       ev("08:00:00'000") + ev("08:00:10'000") + ev("08:00:50'000"),
       "SILENCE WARNING - longest silence +40.000s, 08:00:10'000 to 08:00:50'000 (3 lines) | "
       "longest=40.000s;30;60;0 ongoing=0s;30;60;0 silences=1;;;0 lines=3;;;0\n",
       1},
      {"CheckCritical",
       {"--check", "--critical", "100", "261221", "30"},
       ev("08:00:00'000") + ev("08:00:40'000") + ev("08:02:40'001") + ev("08:03:20'000"),
       "SILENCE CRITICAL - longest silence +2m00.001s, 08:00:40'000 to 08:02:40'001 (4 lines) | "
       "longest=120.001s;30;100;0 ongoing=0s;30;100;0 silences=3;;;0 lines=4;;;0\n",
       2},
      {"CheckCriticalIsAboveItsSeconds",
       {"--check", "--critical", "40", "261221", "30"},
       ev("08:00:00'000") + ev("08:00:40'000"),
       "SILENCE WARNING - longest silence +40.000s, 08:00:00'000 to 08:00:40'000 (2 lines) | "
       "longest=40.000s;30;40;0 ongoing=0s;30;40;0 silences=1;;;0 lines=2;;;0\n",
       1},
      {"CheckFromStandardInput",
       {"--check", "--log", "-", "30"},
       log30,
       "SILENCE WARNING - longest silence +30.001s, 10:00:30'000 to 10:01:00'001 (3 lines) | "
       "longest=30.001s;30;;0 ongoing=0s;30;;0 silences=1;;;0 lines=3;;;0\n",
       1,
       "",
       LogAt::kPipe},
      {"CheckNoLog",
       {"--check", "261221", "30"},
       "",
       "SILENCE UNKNOWN - ./Log/Log[261221]/EQP_LOG261221.log: Can not open the file !!\n",
       3,
       "",
       LogAt::kNone},
      {"CheckReadError",
       {"--check", "--log", "logs/old.log", "30"},
       "",
       "SILENCE UNKNOWN - logs/old.log: Can not read the file !!\n",
       3,
       "",
       LogAt::kUnreadable,
       Only::kPosix},
      {"CheckRefusedCommandLine",
       {"--check", "--critical", "-1", "261221", "30"},
       log30,
       "SILENCE UNKNOWN - option --critical '-1' is refused: " + threshold_rule + "\n",
       3,
       usage("option --critical '-1' is refused: " + threshold_rule)},
      {"CheckWithoutDay",
       {"--check", "30"},
       log30,
       "SILENCE UNKNOWN - missing THRESHOLD: the arguments are DAY THRESHOLD\n",
       3,
       usage("missing THRESHOLD: the arguments are DAY THRESHOLD")},

      // The options of --watch and --check go with their own mode.
      {"WatchOfAPipe",
       {"--watch", "--log", "-", "30"},
       log30,
       "",
       2,
       usage("option --watch follows a file; a pipe on --log - is reported as it comes anyway")},
      refused("SilenceCommandWithoutWatch", {"--on-silence", "true", "261221", "30"},
              "option --on-silence goes with --watch"),
      refused("CriticalWithoutCheck", {"--critical", "60", "261221", "30"},
              "option --critical goes with --check"),
      {"WatchAndCheck",
       {"--watch", "--check", "261221", "30"},
       log30,
       "SILENCE UNKNOWN - options --watch and --check are given together; a run does one\n",
       3,
       usage("options --watch and --check are given together; a run does one")},
      refused("WatchWithAPage", {"--watch", "--html", "page.html", "261221", "30"},
              "options --html, --summary and --format go with neither --watch nor --check"),
      {"CheckOfSeveralDays",
       {"--check", "261221", "261222", "30"},
       log30,
       "SILENCE UNKNOWN - option --check checks one log: a DAY or a --log FILE\n",
       3,
       usage("option --check checks one log: a DAY or a --log FILE")},
      refused("WatchOfARange", {"--watch", "--from", "261221", "--to", "261222", "30"},
              "option --watch follows one log: a DAY or a --log FILE"),

      // --help and --version.
      {"Help", {"--help"}, log30, help_text(windows_program())},
      {"HelpBeforeOtherArguments", {"-h", "261221", "30"}, log30, help_text(windows_program())},
      {"HelpWithASlash", {"/?"}, log30, help_text(true), 0, "", LogAt::kDayPath, Only::kWindows},
      {"SlashIsNoSwitchOnPosix",
       {"/?", "30"},
       log30,
       "",
       2,
       usage("DAY '/?' is refused: " + day_rule),
       LogAt::kDayPath,
       Only::kPosix},
      // The byte kernel, forced by the environment: each gives the same report,
      // and --version says which one ran.
      with_kernel("sse2", {"Version",
                           {"--version"},
                           log30,
                           std::string("gap_report ") + GAP_REPORT_VERSION + "\nkernel: sse2\n"}),
      with_kernel("swar", {"VersionWithThePlainestKernel",
                           {"--version"},
                           log30,
                           std::string("gap_report ") + GAP_REPORT_VERSION + "\nkernel: swar\n"}),
      with_kernel("sse2", {"ReportWithTheSse2Kernel", {"261221", "30"}, log30, report30}),
      with_kernel("swar", {"ReportWithThePlainestKernel",
                           {"--gap", "261221", "30"},
                           log30,
                           "+30.001s\t" + report30}),
      with_kernel("mmx",
                  {"UnknownKernel",
                   {"261221", "30"},
                   log30,
                   "",
                   2,
                   "GAP_REPORT_KERNEL: no kernel named 'mmx' (there are: avx2 sse41 sse2 swar)\n"}),

      // Memory runs out: a message, not an abort.
      with({"OutOfMemory",
            {"261221", "30"},
            log30,
            "",
            1,
            kCannotRead,
            LogAt::kDayPath,
            Only::kPosix},
           [](ArgCase* c) {
             c->limits = "ulimit -v 7000";
             c->only_because = "the memory limit is the shell's ulimit -v, below what Wine needs";
           }),

      // The report never feeds on itself, nor does the page replace it or the log.
      {"ReportIntoTheLogItReads",
       {"261221", "0"},
       log30,
       "",
       2,
       feeds_on_itself,
       LogAt::kDayPath,
       Only::kAny,
       Output::kAppendToLog},
      {"ReportIntoTheLastOfSeveralDays",
       {"261220", "261221", "0"},
       log30,
       "",
       2,
       feeds_on_itself,
       LogAt::kDayPath,
       Only::kAny,
       Output::kAppendToLog},
      {"WatchIntoItsOwnLog",
       {"--watch", "261221", "0"},
       log30,
       "",
       2,
       feeds_on_itself,
       LogAt::kDayPath,
       Only::kAny,
       Output::kAppendToLog},
      with({"WatchOfTodayIntoItsOwnLog",
            {"--watch", "0"},
            log30,
            "",
            2,
            feeds_on_itself,
            LogAt::kDayPath,
            Only::kAny,
            Output::kAppendToLog},
           [](ArgCase* c) { c->now = "261221 10:02:00'000"; }),
      {"CheckIntoItsOwnLog",
       {"--check", "261221", "0"},
       log30,
       "",
       3,
       feeds_on_itself,
       LogAt::kDayPath,
       Only::kAny,
       Output::kAppendToLog},
      {"ReportIntoTheLogOnStandardInput",
       {"--log", "-", "0"},
       log30,
       "",
       2,
       feeds_on_itself,
       LogAt::kStandardInput,
       Only::kAny,
       Output::kAppendToLog},
      {"PageOverTheLogOnStandardInput",
       {"--log", "-", "--html", "../stdin", "30"},
       log30,
       "",
       2,
       usage("option --html names the log being read; the page would replace it"),
       LogAt::kStandardInput},
      {"PageOverTheReport",
       {"--html", "out.txt", "261221", "30"},
       log30,
       "",
       2,
       usage("option --html names standard output; the page would replace the report"),
       LogAt::kDayPath,
       Only::kAny,
       Output::kWorkFile},
      with({"PageOverTheReportAppendedTo",
            {"--html", "out.txt", "261221", "30"},
            log30,
            "an earlier report",
            2,
            usage("option --html names standard output; the page would replace the report"),
            LogAt::kDayPath,
            Only::kAny,
            Output::kAppendWork},
           [](ArgCase* c) {
             c->files = {{"out.txt", "an earlier report"}};
           }),
      with({"PageOverTheReportByItsDeviceName",
            {"--html", "/dev/stdout", "261221", "30"},
            log30,
            "",
            2,
            usage("option --html names standard output; the page would replace the report"),
            LogAt::kDayPath,
            Only::kPosix},
           [](ArgCase* c) { c->only_because = "Windows has no /dev/stdout"; }),
      {"LongLineFromAPipeToAClosedOutput",
       {"--log", "-", "30"},
       ev("10:00:00'000") + huge + "\n",
       "",
       1,
       kCannotWrite,
       LogAt::kPipe,
       Only::kAny,
       Output::kClosed},

      // The report cannot be written.
      {"FullDisk",
       {"261221", "30"},
       log30,
       "",
       1,
       kCannotWrite,
       LogAt::kDayPath,
       Only::kAny,
       Output::kFull},
      {"FullDiskWithAPipedLog",
       {"--log", "-", "30"},
       log30,
       "",
       1,
       kCannotWrite,
       LogAt::kPipe,
       Only::kAny,
       Output::kFull},
      {"ClosedStandardOutput",
       {"--gap", "261221", "30"},
       log30,
       "",
       1,
       kCannotWrite,
       LogAt::kDayPath,
       Only::kAny,
       Output::kClosed},
      {"HelpToAClosedStandardOutput",
       {"--help"},
       log30,
       "",
       1,
       kCannotWrite,
       LogAt::kDayPath,
       Only::kAny,
       Output::kClosed},

      // Usage errors: nothing is read and nothing reported.
      {"UnknownOption",
       {"--threshold", "30", "261221"},
       log30,
       "",
       2,
       usage("unknown option '--threshold'; the options are --log FILE, --from DAY, --to DAY, "
             "--days-limit N, --gap, --summary, --format FORM, --csv-separator C, --per-unit, "
             "--html FILE, "
             "--watch, --on-silence CMD, --check, --critical SECONDS, --until-now, --help, "
             "--version")},
      {"PageTwice",
       {"--html", "a.html", "--html", "b.html", "261221", "30"},
       log30,
       "",
       2,
       usage("option --html is given twice; one page is written")},
      {"PageOverTheLog",
       {"--html", "Log/Log[261221]/EQP_LOG261221.log", "261221", "30"},
       log30,
       "",
       2,
       usage("option --html names the log being read; the page would replace it")},
      {"PageOverTheLogUnderAnotherName",
       {"--log", "logs/old.log", "--html", "logs/../logs/./old.log", "30"},
       log30,
       "",
       2,
       usage("option --html names the log being read; the page would replace it"),
       LogAt::kNamedFile},
      {"PageToStandardOutput",
       {"--html", "-", "261221", "30"},
       log30,
       "",
       2,
       usage("option --html needs a FILE to write the page into; standard output holds the "
             "report")},
      refused("SwitchWithAValue", {"--gap=1", "261221", "30"}, "option --gap takes no value"),
      refused("LogWithoutItsFile", {"261221", "30", "--log"}, "option --log needs a FILE"),
      refused("NoArgumentsButOptions", {"--gap"},
              "missing DAY and THRESHOLD: the arguments are DAY THRESHOLD"),
      refused("NoThreshold", {"261221"}, "missing THRESHOLD: the arguments are DAY THRESHOLD"),
      {"NoThresholdAfterTheLog",
       {"--log", "logs/old.log"},
       log30,
       "",
       2,
       usage("missing THRESHOLD: the arguments are --log FILE THRESHOLD"),
       LogAt::kNamedFile},
      // Three arguments are two days and the threshold.
      {"TwoDaysOneMissing",
       {"261221", "30", "40"},
       log30,
       "",
       1,
       about("./Log/Log[30]/EQP_LOG30.log", kCannotOpen)},
      {"DayBesideTheLog",
       {"--log", "logs/old.log", "261221", "30"},
       log30,
       "",
       2,
       usage("unexpected argument '30': the arguments are --log FILE THRESHOLD"),
       LogAt::kNamedFile},
      refused("DayTooLong", {"2612210", "30"}, "DAY '2612210' is refused: " + day_rule),
      refused("DayWithASeparator", {"..\\26", "30"}, "DAY '..\\26' is refused: " + day_rule),
      refused("NegativeThreshold", {"261221", "-1"},
              "THRESHOLD '-1' is refused: " + threshold_rule),
      refused("ThresholdWithTrailingBytes", {"261221", "30s"},
              "THRESHOLD '30s' is refused: " + threshold_rule),
      refused("LongArgumentCutInTheMessage",
              {"--log", "old.log", "30",
               std::string(windows_program() ? 20000 : kLongestArgument, 'x')},
              "unexpected argument '" + std::string(60, 'x') +
                  "\u2026': the arguments are --log FILE THRESHOLD"),
      {"LongArgumentCutBetweenCharacters",
       {"--log", "old.log", "30",
        std::string(59, 'x') +
            [] {
              std::string many;
              for (int i = 0; i < 100; ++i)
                many += "\u00E9";
              return many;
            }()},
       log30,
       "",
       2,
       usage("unexpected argument '" + std::string(59, 'x') +
             "\u2026': the arguments are --log FILE THRESHOLD")},
      refused("ArgumentShownInUtf8", {"--log", "old.log", "30", "\u03A9mega"},
              "unexpected argument '\u03A9mega': the arguments are --log FILE THRESHOLD"),
      refused("ThresholdNoNumber", {"261221", "abc"},
              "THRESHOLD 'abc' is refused: " + threshold_rule),

      // Several days: each line after its day, silences across midnight.
      over_logs("SeveralDaysEachLineAfterItsDay", {"261221", "261222", "30"},
                {{day_file("261221"), ev("10:00:00'000") + ev("10:01:00'001")},
                 {day_file("261222"), ev("09:00:00'000") + ev("09:00:31'000")}},
                "261221\t" + ev("10:01:00'001") + "261222\t" + ev("09:00:00'000") + "261222\t" +
                    ev("09:00:31'000")),
      over_logs("SilenceAcrossMidnightWithItsLength",
                {"--gap", "--from", "261231", "--to", "270101", "60"},
                {{day_file("261231"), ev("23:00:00'000") + ev("23:50:00'000")},
                 {day_file("270101"), ev("00:20:00'000") + ev("00:20:30'000")}},
                "261231\t+50m00.000s\t" + ev("23:50:00'000") + "270101\t+30m00.000s\t" +
                    ev("00:20:00'000")),
      over_logs(
          "UnderTheThresholdAcrossMidnight", {"261221", "261222", "600"},
          {{day_file("261221"), ev("23:59:00'000")}, {day_file("261222"), ev("00:01:00'000")}}, ""),
      over_logs("StartEventAcrossMidnightLeftOut", {"261221", "261222", "30"},
                {{day_file("261221"), ev("23:50:00'000")},
                 {day_file("261222"), ev("00:20:00'000", "START") + ev("00:20:10'000")}},
                ""),
      // A note first keeps the day before's time, as any line without one does.
      as_bytes(over_logs(
          "LineWithoutATimeFirstKeepsTheDayBeforesTime",
          {"--format", "jsonl", "261221", "261222", "600"},
          {{day_file("261221"), ev("23:50:00'000")},
           {day_file("261222"), "-- shift change --\n" + ev("00:20:00'000")}},
          "{\"type\":\"silence\",\"day\":\"261222\",\"date\":\"2026-12-22\",\"start\":"
          "\"23:50:00'000\",\"end\":\"00:20:00'000\",\"gap_ms\":1800000,\"line_number\":2,"
          "\"line\":\"EQP 00:20:00'000 MOTOR RUN OK\"}\n")),
      over_logs("MidnightStampLastEndsTheChain", {"261221", "261222", "30"},
                {{day_file("261221"), ev("23:00:00'000") + ev("00:00:00'000")},
                 {day_file("261222"), ev("01:00:00'000")}},
                ""),
      over_logs("EmptyLogLetsTheSilenceRunOn",
                {"--gap", "--from", "280228", "--to", "280301", "30"},
                {{day_file("280228"), ev("23:59:00'000")},
                 {day_file("280229"), ""},
                 {day_file("280301"), ev("00:01:00'000")}},
                "280301\t+24h02m00.000s\t" + ev("00:01:00'000")),
      over_logs(
          "MissingLogBreaksTheChain", {"--from", "261221", "--to", "261223", "30"},
          {{day_file("261221"), ev("23:59:00'000")}, {day_file("261223"), ev("00:01:00'000")}}, "",
          1, about("./Log/Log[261222]/EQP_LOG261222.log", kCannotOpen)),
      over_logs(
          "DaysApartAreNotJoined", {"261221", "261223", "30"},
          {{day_file("261221"), ev("23:59:00'000")}, {day_file("261223"), ev("00:01:00'000")}}, ""),
      over_logs("DaysReadInTheOrderGiven", {"261222", "261221", "30"},
                {{day_file("261221"), ev("01:00:00'000") + ev("02:00:00'000")},
                 {day_file("261222"), ev("03:00:00'000") + ev("04:00:00'000")}},
                "261222\t" + ev("04:00:00'000") + "261221\t" + ev("02:00:00'000")),
      over_logs("LogFilesNamedByTheirDays",
                {"--log", "a/EQP_LOG261221.log", "--log=b/EQP_LOG261222.log", "30"},
                {{"a/EQP_LOG261221.log", ev("23:50:00'000")},
                 {"b/EQP_LOG261222.log", ev("00:20:00'000")}},
                "261222\t" + ev("00:20:00'000")),
      over_logs(
          "LogFileGivenTwiceIsReadTwice",
          {"--log", "old.log", "--log", "new.log", "--log", "old.log", "30"},
          {{"old.log", ev("01:00:00'000") + ev("02:00:00'000")}, {"new.log", ev("01:00:00'000")}},
          "old.log\t" + ev("02:00:00'000") + "old.log\t" + ev("02:00:00'000")),
      over_logs("UnreadableDayNamedAndTheOthersReported", {"261221", "261222", "30"},
                {{day_file("261222"), ev("01:00:00'000") + ev("02:00:00'000")}},
                "261222\t" + ev("02:00:00'000"), 1,
                about("./Log/Log[261221]/EQP_LOG261221.log", kCannotOpen)),

      // --format: records.
      as_bytes(over_logs(
          "CsvWithHeaderBomAndCrLf", {"--format", "csv", "261221", "30"},
          {{day_file("261221"), "EQP 10:00:00'000 A B C\r\nEQP 10:01:00'000 =1+2,\"x\" B C\r\n"}},
          "\xEF\xBB\xBF"
          "day,date,start,end,gap_ms,line_number,line\r\n"
          "261221,2026-12-21,10:00:00'000,10:01:00'000,60000,2,\"EQP 10:01:00'000 =1+2,\"\"x\"\" B "
          "C\"\r\n")),
      as_bytes(over_logs("CsvWithSemicolonsAndAFormulaGuard",
                         {"--format=csv", "--csv-separator", ";", "--log", "=x.log", "30"},
                         {{"=x.log", ev("10:00:00'000") + ev("10:01:00'000")}},
                         "\xEF\xBB\xBF"
                         "day;date;start;end;gap_ms;line_number;line\r\n"
                         "'=x.log;;10:00:00'000;10:01:00'000;60000;2;" +
                             ev("10:01:00'000").substr(0, ev("10:01:00'000").size() - 1) + "\r\n")),
      as_bytes(
          over_logs("JsonLinesAcrossMidnight", {"--format", "jsonl", "261221", "261222", "30"},
                    {{day_file("261221"), ev("23:50:00'000")},
                     {day_file("261222"),
                      "EQP 00:20:00'000 \x93"
                      "caf\xE9\x94 \x81\t B C\n"}},
                    "{\"type\":\"silence\",\"day\":\"261222\",\"date\":\"2026-12-22\",\"start\":"
                    "\"23:50:00'000\","
                    "\"end\":\"00:20:00'000\",\"gap_ms\":1800000,\"line_number\":1,\"line\":\"EQP "
                    "00:20:00'000 \u201Ccaf\u00E9\u201D \\u0081\\t B C\"}\n")),
      over_logs("RecordsNameTheMissingLog", {"--format", "jsonl", "261221", "30"}, {}, "", 1,
                about("./Log/Log[261221]/EQP_LOG261221.log", kCannotOpen)),

      // --per-unit with records, the summary and several days.
      as_bytes(over_logs(
          "PerUnitJsonLinesWithTheUnitAndTheOngoing",
          {"--per-unit", "--format", "jsonl", "261221", "30"}, {{day_file("261221"), pump_fan_log}},
          "{\"type\":\"silence\",\"day\":\"261221\",\"date\":\"2026-12-21\",\"start\":"
          "\"10:00:00'000\",\"end\":\"10:00:50'000\",\"gap_ms\":50000,\"line_number\":3,\"line\":"
          "\"EQP 10:00:50'000 PUMP RUN OK\",\"unit\":\"PUMP\",\"ongoing\":false}\n"
          "{\"type\":\"silence\",\"day\":\"261221\",\"date\":\"2026-12-21\",\"start\":"
          "\"10:00:10'000\",\"end\":null,\"gap_ms\":50000,\"line_number\":null,\"line\":null,"
          "\"unit\":\"FAN\",\"ongoing\":true}\n")),
      as_bytes(over_logs(
          "PerUnitCsvWithTheUnitAndTheOngoing", {"--per-unit", "--format", "csv", "261221", "30"},
          {{day_file("261221"), pump_fan_log}},
          "\xEF\xBB\xBF"
          "day,date,start,end,gap_ms,line_number,line,unit,ongoing\r\n"
          "261221,2026-12-21,10:00:00'000,10:00:50'000,50000,3,EQP 10:00:50'000 PUMP RUN OK,PUMP,"
          "false\r\n"
          "261221,2026-12-21,10:00:10'000,,50000,,,FAN,true\r\n")),
      over_logs(
          "PerUnitSummaryARowPerUnitThenTheDay", {"--per-unit", "--summary", "261221", "30"},
          {{day_file("261221"), pump_fan_log}},
          "date            lines  silences    silent_ms  longest_ms longest_start longest_end   "
          "first         last           silent  day\n"
          "2026-12-21          2         1        50000       50000 10:00:00'000  10:00:50'000  "
          "10:00:00'000  10:00:50'000    0.06%  261221 unit PUMP\n"
          "2026-12-21          1         1        50000       50000 10:00:10'000  10:01:00'000  "
          "10:00:10'000  10:00:10'000    0.06%  261221 unit FAN (silent to the end)\n"
          "2026-12-21          1         0            0           0 -             -             "
          "10:01:00'000  10:01:00'000    0.00%  261221 unit (none)\n"
          "2026-12-21          4         1        50000       50000 10:00:00'000  10:00:50'000  "
          "10:00:00'000  10:01:00'000    0.06%  261221\n"
          "-                   4         1        50000       50000 10:00:00'000  10:00:50'000  "
          "10:00:00'000  10:01:00'000    0.06%  total\n"),
      // Each log's units on their own: nothing is carried across midnight.
      over_logs(
          "PerUnitOverSeveralDaysNamesTheLog", {"--per-unit", "261221", "261222", "30"},
          {{day_file("261221"), unit_ev("23:59:00'000", "PUMP") + unit_ev("23:59:50'000", "FAN")},
           {day_file("261222"), unit_ev("00:00:10'000", "PUMP") + unit_ev("00:00:50'000", "PUMP")}},
          "261222\t" + unit_ev("00:00:50'000", "PUMP"), 0,
          "gap_report: ./Log/Log[261221]/EQP_LOG261221.log: unit PUMP silent since "
          "23:59:00'000, +50.000s to the end of the log\n"),

      // --summary.
      over_logs("SummaryTable", {"--summary", "261221", "261222", "30"},
                {{day_file("261221"), ev("06:00:00'000") + "note\n" + ev("12:00:00'000")},
                 {day_file("261222"), ""}},
                "date            lines  silences    silent_ms  longest_ms longest_start "
                "longest_end   first         last           silent  day\n"
                "2026-12-21          3         1     21600000    21600000 06:00:00'000  "
                "12:00:00'000  06:00:00'000  12:00:00'000   25.00%  261221\n"
                "2026-12-22          0         0            0           0 -             -     "
                "        -             -               0.00%  261222\n"
                "-                   3         1     21600000    21600000 06:00:00'000  "
                "12:00:00'000  06:00:00'000  12:00:00'000   12.50%  total\n"),
      as_bytes(over_logs(
          "SummaryRecords", {"--summary", "--format", "jsonl", "261221", "261222", "30"},
          {{day_file("261221"), ev("23:00:00'000")}, {day_file("261222"), ev("01:00:00'000")}},
          "{\"type\":\"summary\",\"day\":\"261221\",\"date\":\"2026-12-21\",\"lines\":1,"
          "\"silences\":0,\"silent_ms\":0,\"longest_ms\":0,\"longest_start\":null,"
          "\"longest_end\":null,\"first\":\"23:00:00'000\",\"last\":\"23:00:00'000\","
          "\"silent_share\":0.000000}\n"
          "{\"type\":\"summary\",\"day\":\"261222\",\"date\":\"2026-12-22\",\"lines\":1,"
          "\"silences\":1,\"silent_ms\":7200000,\"longest_ms\":7200000,"
          "\"longest_start\":\"23:00:00'000\",\"longest_end\":\"01:00:00'000\","
          "\"first\":\"01:00:00'000\",\"last\":\"01:00:00'000\",\"silent_share\":0.083333}\n"
          "{\"type\":\"total\",\"day\":null,\"date\":null,\"lines\":2,\"silences\":1,"
          "\"silent_ms\":7200000,\"longest_ms\":7200000,\"longest_start\":\"23:00:00'000\","
          "\"longest_end\":\"01:00:00'000\",\"first\":\"23:00:00'000\","
          "\"last\":\"01:00:00'000\",\"silent_share\":0.041667}\n")),

      // The ranges that are refused.
      {"RangeBackwards",
       {"--from", "261222", "--to", "261221", "30"},
       log30,
       "",
       2,
       usage("option --from '261222' comes after --to '261221'; the range goes forward")},
      refused("RangeFromADayThatDoesNotExist", {"--from", "261232", "--to", "270101", "30"},
              "option --from '261232' is refused: a date yymmdd that exists, in 2000 to 2099"),
      {"RangeOfMoreThan366Days",
       {"--from", "260101", "--to", "270102", "30"},
       log30,
       "",
       2,
       usage("the range 260101 to 270102 holds 367 days; at most 366 are read unless "
             "--days-limit raises it")},
  };
}

fs::path day_log_path(const fs::path& work) {
  return work / "Log" / "Log[261221]" / "EQP_LOG261221.log";
}

/// Writes `write_all` into the FIFO at `path` from a thread of its own, so
/// that the program reads it as a pipe while it is being written.
class PipeWriter {
 public:
  template <typename WriteAll>
  PipeWriter(const fs::path& path, WriteAll write_all) {
    if (mkfifo(path.c_str(), 0600) != 0) throw_errno("mkfifo");
    thread_ = std::thread([this, path, write_all] {
      // A program that ends before it has read everything must fail the
      // test, not end it: the write gets EPIPE instead of the signal.
      sigset_t pipe_signal;
      sigemptyset(&pipe_signal);
      sigaddset(&pipe_signal, SIGPIPE);
      pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
      // Opening blocks until the reading end is open.
      int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) {
        error_ = std::string("open: ") + std::strerror(errno);
        return;
      }
      auto put = [&](const std::string& bytes) {
        for (size_t done = 0; done < bytes.size() && error_.empty();) {
          ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
          if (n < 0 && errno == EINTR) continue;
          if (n < 0) {
            error_ = std::string("write: ") + std::strerror(errno);
            break;
          }
          done += static_cast<size_t>(n);
        }
      };
      write_all(put);
      close(fd);
    });
  }
  ~PipeWriter() {
    if (thread_.joinable()) thread_.join();
  }
  /// Waits for the writing to end; what went wrong with it, if anything.
  std::string finish() {
    if (thread_.joinable()) thread_.join();
    return error_;
  }

 private:
  std::thread thread_;
  std::string error_;
};

/// The names a folder holds (UTF-8), not those in the folders below it.
std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().u8string());
  return names;
}

std::string read_file_if_any(const fs::path& path) {
  return fs::exists(path) ? read_file(path) : "";
}

class ArgumentModeRun : public ::testing::TestWithParam<ArgCase> {};

TEST_P(ArgumentModeRun, WritesExactlyTheExpectedBytesAndStatus) {
  const ArgCase& c = GetParam();
  if (c.only == Only::kPosix && windows_program()) {
    GTEST_SKIP() << "POSIX build only: "
                 << (c.only_because.empty()
                         ? "the log is a link to /proc/self/mem, or '/' is no switch"
                         : c.only_because);
  }
  if (c.only == Only::kWindows && !windows_program()) GTEST_SKIP() << "Windows build only";
  if (kUnderAddressSanitizer && c.limits.find("ulimit -v") != std::string::npos)
    GTEST_SKIP() << "AddressSanitizer's shadow memory does not fit under ulimit -v";
  TempDir root;
  const fs::path work = root.path() / "work";
  fs::create_directory(work);
  const fs::path named = work / fs::u8path(c.log_name);
  const fs::path input = root.path() / "stdin";
  std::optional<PipeWriter> pipe;
  for (const auto& [name, bytes] : c.files)
    write_file(work / fs::u8path(name), bytes);
  for (const std::string& name : c.fifos) {
    if (mkfifo((work / name).c_str(), 0600) != 0) throw_errno("mkfifo");
  }
  switch (c.at) {
    case LogAt::kDayPath:
      write_file(day_log_path(work), c.log);
      break;
    case LogAt::kNamedFile:
      write_file(named, c.log);
      break;
    case LogAt::kStandardInput:
      write_file(input, c.log);
      break;
    case LogAt::kPipe:
      pipe.emplace(input, [log = c.log](auto put) { put(log); });
      break;
    case LogAt::kNone:
      break;
    case LogAt::kFolder:
      fs::create_directories(day_log_path(work));
      break;
    case LogAt::kUnreadable:
      fs::create_directories(named.parent_path());
      fs::create_symlink("/proc/self/mem", named);
      break;
  }
  for (const auto& [path, log] : c.more_logs)
    write_file(work / path, log);
  // The program must not wait for standard input unless it reads the log from it.
  if (c.at != LogAt::kStandardInput && c.at != LogAt::kPipe) write_file(input, "261221 30\n");

  std::vector<std::string> command = program_command();
  command.insert(command.end(), c.args.begin(), c.args.end());
  if (!c.limits.empty())
    command.insert(command.begin(), {"sh", "-c", c.limits + "; exec \"$@\"", "sh"});
  fs::path out_path = root.path() / "stdout";
  const fs::path log_file = c.at == LogAt::kDayPath     ? day_log_path(work)
                            : c.at == LogAt::kNamedFile ? named
                                                        : input;
  switch (c.output) {
    case Output::kFile:
      break;
    case Output::kFull:
      out_path = "/dev/full";
      break;
    case Output::kClosed:
      out_path.clear();
      break;
    case Output::kWorkFile:
    case Output::kAppendWork:
      out_path = work / "out.txt";
      break;
    case Output::kAppendToLog:
      out_path = log_file;
      break;
  }
  const bool append = c.output == Output::kAppendWork || c.output == Output::kAppendToLog;
  if (c.output == Output::kWorkFile || c.output == Output::kAppendWork) {
    write_file(out_path, append ? read_file_if_any(out_path) : "");
  }
  if (!c.temporary_folder.empty())
    fs::create_directory(root.path() / fs::u8path(c.temporary_folder));
  const std::set<std::string> names_before = names_in(work);
  std::optional<int> status;
  {
    ScopedEnvironment kernel("GAP_REPORT_KERNEL", c.kernel);
    ScopedEnvironment now("GAP_REPORT_TEST_NOW", c.now);
    ScopedEnvironment temporary(
        "TMPDIR",
        c.temporary_folder.empty() ? "" : (root.path() / fs::u8path(c.temporary_folder)).string());
    pid_t pid = start_program(command, work, input, out_path, root.path() / "stderr", append);
    status = wait_for_exit(pid, kRunLimit);
  }
  Outcome run;
  run.status = status;
  if (pipe) {
    EXPECT_EQ(pipe->finish(), "");
  }
  if (c.output == Output::kFile || c.output == Output::kWorkFile || c.output == Output::kAppendWork)
    run.out = read_file(out_path);
  run.err = read_file(root.path() / "stderr");
  EXPECT_EQ(describe_end(run.status), "exit status " + std::to_string(c.status));
  EXPECT_PRED_FORMAT2(same_bytes, c.binary_out ? c.out : as_written(c.out), run.out);
  EXPECT_PRED_FORMAT2(same_bytes, as_written(c.err), run.err);
  // No file is destroyed: not the log, nor any that was there before.
  if (c.at == LogAt::kDayPath || c.at == LogAt::kNamedFile || c.at == LogAt::kStandardInput) {
    EXPECT_PRED_FORMAT2(same_bytes, c.log, read_file(log_file)) << "the log";
  }
  for (const auto& [name, bytes] : c.files)
    EXPECT_PRED_FORMAT2(same_bytes, bytes, read_file(work / fs::u8path(name))) << name;
  // Nothing is left behind but the page.
  std::set<std::string> names_after = names_before;
  if (!c.page.empty()) names_after.insert(c.page_name);
  EXPECT_EQ(names_in(work), names_after);
  const fs::path page_path = work / fs::u8path(c.page_name);
  if (c.files.empty()) {
    ASSERT_EQ(fs::exists(page_path), !c.page.empty());
  }
  if (!c.page.empty()) {
    const std::string page = read_file(page_path);
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
    for (const std::string& part : c.page)
      EXPECT_NE(page.find(part), std::string::npos) << part;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ArgumentModeRun, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<ArgCase>& info) {
                           return std::string(info.param.name);
                         });

/// Compares a file with bytes made on the fly, a block at a time, so that
/// neither is ever held whole.
::testing::AssertionResult file_holds(const fs::path& path, uint64_t size,
                                      const std::function<char(uint64_t)>& byte_at) {
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) return ::testing::AssertionFailure() << "cannot open " << path;
  std::vector<char> block(1 << 20);
  uint64_t at = 0;
  for (size_t got; (got = std::fread(block.data(), 1, block.size(), in)) > 0;) {
    for (size_t i = 0; i < got; ++i, ++at) {
      if (at >= size || block[i] != byte_at(at)) {
        std::fclose(in);
        return ::testing::AssertionFailure() << "the output differs at byte " << at;
      }
    }
  }
  std::fclose(in);
  if (at != size) {
    return ::testing::AssertionFailure() << "the output is " << at << " bytes, not " << size;
  }
  return ::testing::AssertionSuccess();
}

TEST(ArgumentModePipe, ReportsALineOfHundredsOfMiBWholeFromAPipe) {
  // Reported, then one as long that is not, then a short line that is.
  constexpr uint64_t kFillerSize = uint64_t{320} << 20;
  const std::string head = "EQP 10:05:00'000 MOTOR RUN OK ";
  TempDir root;
  const fs::path work = root.path() / "work";
  fs::create_directory(work);
  const fs::path input = root.path() / "stdin";
  auto put_filler = [](auto& put) {
    std::string block(1 << 20, ' ');
    for (uint64_t done = 0; done < kFillerSize; done += block.size()) {
      for (size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<char>('a' + (done + i) % 23);
      put(block);
    }
  };
  PipeWriter pipe(input, [&](auto put) {
    put(ev("10:00:00'000") + head);
    put_filler(put);
    put("\r\nEQP 10:05:10'000 MOTOR RUN OK ");
    put_filler(put);
    put("\n" + ev("10:06:00'000"));
  });
  std::vector<std::string> command = program_command();
  for (const char* arg : {"--gap", "--log", "-", "30"})
    command.push_back(arg);
  pid_t pid = start_program(command, work, input, root.path() / "stdout", root.path() / "stderr");
  std::optional<int> status = wait_for_exit(pid, kLongRunLimit);
  EXPECT_EQ(pipe.finish(), "");
  EXPECT_EQ(describe_end(status), "exit status 0");
  EXPECT_PRED_FORMAT2(same_bytes, std::string(), read_file(root.path() / "stderr"));

  const std::string before = "+5m00.000s\t" + head;
  const std::string after = as_written("\n+50.000s\t" + ev("10:06:00'000"));
  const uint64_t size = before.size() + kFillerSize + after.size();
  EXPECT_TRUE(file_holds(root.path() / "stdout", size, [&](uint64_t at) {
    if (at < before.size()) return before[at];
    at -= before.size();
    if (at < kFillerSize) return static_cast<char>('a' + at % 23);
    return after[at - kFillerSize];
  }));
}

/// Bytes waiting in a pipe, seen from either end.
int bytes_in_pipe(int fd) {
  int waiting = 0;
  if (ioctl(fd, FIONREAD, &waiting) != 0) throw_errno("FIONREAD");
  return waiting;
}

/// Polls `done` every few milliseconds until it holds or `limit` passes.
bool within(std::chrono::milliseconds limit, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

/// A log changed under the program while it reads it: every line is reported
/// (threshold 0, a millisecond apart), and all are 64 bytes long, so that the
/// report fills the pipe on standard output while the program holds the log's
/// first buffer. Then `change` is made to the log, and the pipe drained.
class ArgumentModeChangedLog : public ::testing::Test {
 protected:
  static constexpr size_t kLine = 64;
  static constexpr size_t kBuffer = LogReader::kDefaultBufferSize;
  static_assert(kBuffer % kLine == 0, "the buffer ends at a line's end");

  void SetUp() override {
    for (size_t i = 0; log_.size() < 4 * kBuffer; ++i) {
      char line[2 * kLine];
      const size_t ms = i + 1;  // none stamped 00:00:00'000, after which no gap counts
      std::snprintf(line, sizeof line, "EQP %02zu:%02zu:%02zu'%03zu MOTOR RUN OK seq=%-29zu\n",
                    ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000, i);
      ASSERT_EQ(std::strlen(line), kLine);
      log_ += line;
    }
    write_file(work() / "day.log", log_);
  }

  /// Runs `--log day.log 0`, makes `change` once the program waits on the
  /// full pipe, and gives how it ended and what it reported.
  Outcome run_changing_the_log(const std::function<void()>& change) {
    write_file(root_.path() / "stdin", "");
    const fs::path out = root_.path() / "stdout";
    if (mkfifo(out.c_str(), 0600) != 0) throw_errno("mkfifo");
    // The reading end first, without waiting, so that the program's open does
    // not wait either.
    const int report = open(out.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (report < 0) throw_errno("open " + out.string());
    std::vector<std::string> command = program_command();
    for (const char* arg : {"--log", "day.log", "0"})
      command.push_back(arg);
    pid_t pid =
        start_program(command, work(), root_.path() / "stdin", out, root_.path() / "stderr");
    EXPECT_TRUE(within(std::chrono::seconds(60), [&] { return bytes_in_pipe(report) >= 32768; }))
        << "the report did not fill the pipe";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the pipe fills up
    change();
    Outcome run;
    EXPECT_TRUE(within(std::chrono::seconds(60), [&] {
      char block[65536];
      ssize_t got = read(report, block, sizeof block);
      if (got > 0) run.out.append(block, static_cast<size_t>(got));
      return got == 0;  // the program has closed its end
    }));
    close(report);
    run.status = wait_for_exit(pid, kRunLimit);
    run.err = read_file(root_.path() / "stderr");
    return run;
  }

  fs::path work() const { return root_.path() / "work"; }
  const std::string& log() const { return log_; }

 private:
  TempDir root_;
  std::string log_;
};

TEST_F(ArgumentModeChangedLog, CutBelowWhatWasReadEndsAsOnAReadError) {
  // The lines of the first buffer are reported whole, and the next read finds
  // the file shorter than what was read.
  Outcome run = run_changing_the_log([&] { fs::resize_file(work() / "day.log", kBuffer / 2); });
  EXPECT_EQ(describe_end(run.status), "exit status 1");
  EXPECT_PRED_FORMAT2(same_bytes, as_written(kCannotRead), run.err);
  EXPECT_PRED_FORMAT2(same_bytes, as_written(log().substr(kLine, kBuffer - kLine)), run.out);
}

TEST_F(ArgumentModeChangedLog, RenamedOverIsReadToTheEndOfTheFileOpened) {
  Outcome run = run_changing_the_log([&] {
    write_file(work() / "other.log", ev("23:00:00'000") + "a line of another file, cut");
    fs::rename(work() / "other.log", work() / "day.log");
  });
  EXPECT_EQ(describe_end(run.status), "exit status 0");
  EXPECT_PRED_FORMAT2(same_bytes, "", run.err);
  EXPECT_PRED_FORMAT2(same_bytes, as_written(log().substr(kLine)), run.out);
}

TEST(ArgumentModeInterrupt, AnInterruptedRunNeverEndsAsASuccess) {
  TempDir root;
  const fs::path work = root.path() / "work";
  fs::create_directory(work);
  const fs::path input = root.path() / "stdin";
  if (mkfifo(input.c_str(), 0600) != 0) throw_errno("mkfifo");
  // Read and write: the open waits for no reader, and the pipe stays open as
  // a log that has more to come.
  const int log = open(input.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(log, 0);
  std::vector<std::string> command = program_command();
  for (const char* arg : {"--log", "-", "30"})
    command.push_back(arg);
  pid_t pid = start_program(command, work, input, root.path() / "stdout", root.path() / "stderr");
  std::string lines;
  for (int i = 0; i < 9; ++i)
    lines += ev(clock_time(36000 + 60 * i));
  ASSERT_EQ(write(log, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
  EXPECT_TRUE(within(std::chrono::seconds(60), [&] { return bytes_in_pipe(log) == 0; }))
      << "the program did not read the lines";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // it waits for more
  kill(pid, SIGINT);
  const std::optional<int> status = wait_for_exit(pid, kRunLimit);
  close(log);
  // POSIX: the signal's own end, which a shell shows as 130. Windows: the
  // console's Ctrl-C status, STATUS_CONTROL_C_EXIT, of which Wine passes on
  // the low byte.
  EXPECT_EQ(describe_end(status), windows_program() ? "exit status 58" : "killed by signal 2");
}

}  // namespace
