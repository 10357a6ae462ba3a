// Copyright 2026 The gap_report authors.
//
// The records as their readers read them: Python's csv and json modules, the
// readers that spreadsheets' and log platforms' scripts use, fed the real
// program's output of every record format. A line of every awkward kind of
// byte, a silence across midnight and a missing day go through each; the
// reader must get every field back, the times must be ISO 8601 that Python
// takes, the share a number in the separator's decimal mark, and no NUL may
// reach a CSV file. Skipped where python3 is missing.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "end_to_end_support.h"
#include "fixtures.h"
#include "program_runner.h"

namespace {

namespace fs = std::filesystem;

constexpr auto kBound = std::chrono::seconds(60);

/// Reads the records in the file argv[2] of the kind argv[1] ("csv" with
/// the separator argv[3], or "jsonl") and prints each as a JSON object with
/// its keys sorted and only ASCII; fails on what a reader would choke on.
constexpr char kReader[] = R"(
import csv, datetime, json, sys
kind, path = sys.argv[1], sys.argv[2]
raw = open(path, 'rb').read()
records = []
if kind == 'csv':
    separator = sys.argv[3]
    assert b'\0' not in raw, 'a NUL in the CSV'
    with open(path, encoding='utf-8-sig', newline='') as f:
        rows = list(csv.reader(f, delimiter=separator, strict=True))
    header = rows[0]
    for row in rows[1:]:
        assert len(row) == len(header), row
        records.append(dict(zip(header, row)))
    decimal_mark = ',' if separator == ';' else '.'
else:
    text = raw.decode('utf-8', 'strict')
    assert text.endswith('\n')
    records = [json.loads(line) for line in text[:-1].split('\n')]
    decimal_mark = '.'
for record in records:
    for name in ('start_at', 'end_at'):
        if record.get(name):
            datetime.datetime.fromisoformat(record[name])
    share = record.get('silent_share')
    if isinstance(share, str) and share:
        assert share.count(decimal_mark) == 1, share
        float(share.replace(decimal_mark, '.'))
    print(json.dumps(record, sort_keys=True))
)";

/// Reads the summary's records as kReader does (argv[1] to argv[3]) and
/// prints of each its type and what its silences cost, as one JSON list:
/// the numbers as numbers, CSV's empty fields as null, the availability
/// between 0 and 1; with --by hour, the hour last.
constexpr char kCostsReader[] = R"(
import csv, json, sys
kind, path = sys.argv[1], sys.argv[2]
if kind == 'csv':
    with open(path, encoding='utf-8-sig', newline='') as f:
        records = list(csv.DictReader(f, delimiter=sys.argv[3], strict=True))
else:
    records = [json.loads(line) for line in open(path, encoding='utf-8')]
names = ('planned_silences', 'planned_ms', 'unplanned_silent_ms', 'availability', 'mtbs_ms',
         'mean_silence_ms')
for record in records:
    costs = [record['type']]
    for name in names:
        value = record[name]
        if isinstance(value, str):
            value = None if value == '' else (float(value.replace(',', '.'))
                                              if name == 'availability' else int(value))
        if name == 'availability' and value is not None:
            assert 0 <= value <= 1, value
        costs.append(value)
    if 'hour' in record:
        costs.append(record['hour'] or None)
    print(json.dumps(costs))
)";

/// A line of the log's awkward bytes: a NUL, an escape, a quote, each
/// separator, a tab, a CR inside, windows-1252 and one of its unassigned bytes.
const std::string kAwkwardLine =
    std::string("EQP 10:01:00'000 A\0B\x1b \"q\",;|\tx\rC caf\xe9 \x81", 39);

/// That line as Python holds it in CSV, as json.dumps() writes it: the
/// controls but the tab as their pictures.
constexpr char kAwkwardInCsv[] =
    "\"EQP 10:01:00'000 A\\u2400B\\u241b \\\"q\\\",;|\\tx\\u240dC caf\\u00e9 \\u0081\"";
/// And in JSON, the controls as they are.
constexpr char kAwkwardInJson[] =
    "\"EQP 10:01:00'000 A\\u0000B\\u001b \\\"q\\\",;|\\tx\\rC caf\\u00e9 \\u0081\"";

class RecordReaders : public ::testing::Test {
 protected:
  void SetUp() override {
    write_file(root_ / "stdin", "");
    const pid_t python =
        start_program({"python3", "-c", "import csv, datetime, json"}, root_.path(),
                      root_ / "stdin", root_ / "python.out", root_ / "python.err");
    if (describe_end(wait_for_exit(python, kBound)) != "exit status 0")
      GTEST_SKIP() << "python3 is not installed (apt-get install python3)";
    fs::create_directory(work_);
    write_file(root_ / "reader.py", kReader);
    write_file(root_ / "costs_reader.py", kCostsReader);
    write_file(day_log_path(work_, "261221"), ev("10:00:00'000") + kAwkwardLine + "\n");
    write_file(day_log_path(work_, "261222"), ev("00:20:00'000"));
    // 261223 is missing.
  }

  /// What Python's reader of `kind` prints of the program's records from
  /// `options` over the three days, each record a line.
  std::string read_back(std::vector<std::string> options, const std::string& kind,
                        const std::string& separator = ",",
                        const std::string& reader_script = "reader.py") {
    std::vector<std::string> command = program_command();
    command.insert(command.end(), options.begin(), options.end());
    command.insert(command.end(), {"--from", "261221", "--to", "261223", "30"});
    const fs::path records = root_ / "records";
    const pid_t pid =
        start_program(command, work_, root_ / "stdin", records, root_ / "program.err");
    const std::optional<int> status = wait_for_exit(pid, kBound);
    EXPECT_EQ(describe_end(status), "exit status 1") << "the missing day";
    const pid_t reader = start_program(
        {"python3", (root_ / reader_script).string(), kind, records.string(), separator}, work_,
        root_ / "stdin", root_ / "read", root_ / "reader.err");
    EXPECT_EQ(describe_end(wait_for_exit(reader, kBound)), "exit status 0")
        << read_file(root_ / "reader.err");
    return read_file(root_ / "read");
  }

  ScratchFolder root_;
  const fs::path work_ = root_.path() / "work";
};

/// The two silences as Python reads them, the fields of CSV as text.
std::string silences_in_csv() {
  return std::string(
             "{\"date\": \"2026-12-21\", \"day\": \"261221\", \"end\": \"10:01:00'000\", "
             "\"end_at\": \"2026-12-21T10:01:00.000\", \"gap_ms\": \"60000\", \"line\": ") +
         kAwkwardInCsv +
         ", \"line_number\": \"2\", \"start\": \"10:00:00'000\", "
         "\"start_at\": \"2026-12-21T10:00:00.000\"}\n"
         "{\"date\": \"2026-12-22\", \"day\": \"261222\", \"end\": \"00:20:00'000\", "
         "\"end_at\": \"2026-12-22T00:20:00.000\", \"gap_ms\": \"51540000\", "
         "\"line\": \"EQP 00:20:00'000 MOTOR RUN OK\", \"line_number\": \"1\", "
         "\"start\": \"10:01:00'000\", \"start_at\": \"2026-12-21T10:01:00.000\"}\n";
}

TEST_F(RecordReaders, CsvReadsBackEveryFieldWithEachSeparator) {
  for (const char* separator : {",", ";", "|", "\t"}) {
    SCOPED_TRACE(separator);
    EXPECT_EQ(read_back({"--format", "csv", "--csv-separator", separator}, "csv", separator),
              silences_in_csv());
  }
}

TEST_F(RecordReaders, JsonLinesReadBackEveryFieldAndTheMissingDay) {
  EXPECT_EQ(
      read_back({"--format", "jsonl"}, "jsonl"),
      std::string("{\"date\": \"2026-12-21\", \"day\": \"261221\", \"end\": "
                  "\"10:01:00'000\", \"end_at\": \"2026-12-21T10:01:00.000\", \"gap_ms\": "
                  "60000, \"line\": ") +
          kAwkwardInJson +
          ", \"line_number\": 2, \"start\": \"10:00:00'000\", "
          "\"start_at\": \"2026-12-21T10:00:00.000\", \"type\": \"silence\"}\n"
          "{\"date\": \"2026-12-22\", \"day\": \"261222\", \"end\": \"00:20:00'000\", "
          "\"end_at\": \"2026-12-22T00:20:00.000\", \"gap_ms\": 51540000, "
          "\"line\": \"EQP 00:20:00'000 MOTOR RUN OK\", \"line_number\": 1, "
          "\"start\": \"10:01:00'000\", \"start_at\": \"2026-12-21T10:01:00.000\", "
          "\"type\": \"silence\"}\n"
          "{\"date\": \"2026-12-23\", \"day\": \"261223\", "
          "\"path\": \"./Log/Log[261223]/EQP_LOG261223.log\", "
          "\"reason\": \"Can not open the file !! (no such file)\", \"type\": \"missing\"}\n");
}

// With --planned, the planned and the unplanned part end each silence's
// record: the night's first ten minutes in the silence across midnight.
TEST_F(RecordReaders, PlannedPartsReadBackAsTheLastFields) {
  write_file(work_ / "planned.txt", "daily 00:00-00:10 night\n");
  std::string csv = silences_in_csv();
  const auto add = [&csv](const std::string& after, const std::string& field) {
    const size_t at = csv.find(after);
    ASSERT_NE(at, std::string::npos) << after;
    csv.insert(at + after.size(), field);
  };
  add("\"line_number\": \"2\", ", "\"planned_ms\": \"0\", ");
  add("\"start_at\": \"2026-12-21T10:00:00.000\"", ", \"unplanned_ms\": \"60000\"");
  add("\"line_number\": \"1\", ", "\"planned_ms\": \"600000\", ");
  add("\"start_at\": \"2026-12-21T10:01:00.000\"", ", \"unplanned_ms\": \"50940000\"");
  EXPECT_EQ(read_back({"--planned", "planned.txt", "--format", "csv", "--csv-separator", ";"},
                      "csv", ";"),
            csv);
  const std::string json = read_back({"--planned", "planned.txt", "--format", "jsonl"}, "jsonl");
  EXPECT_NE(json.find("\"line_number\": 2, \"planned_ms\": 0, \"start\""), std::string::npos)
      << json;
  EXPECT_NE(json.find("\"line_number\": 1, \"planned_ms\": 600000, \"start\""), std::string::npos)
      << json;
  EXPECT_NE(json.find("\"type\": \"silence\", \"unplanned_ms\": 50940000}"), std::string::npos)
      << json;
}

TEST_F(RecordReaders, SummaryCsvReadsBackWithTheDecimalCommaAfterSemicolons) {
  const auto rows = [](const std::string& mark) {
    return "{\"date\": \"2026-12-21\", \"day\": \"261221\", \"first\": \"10:00:00'000\", "
           "\"last\": \"10:01:00'000\", \"lines\": \"2\", \"longest_end\": \"10:01:00'000\", "
           "\"longest_ms\": \"60000\", \"longest_start\": \"10:00:00'000\", "
           "\"path\": \"./Log/Log[261221]/EQP_LOG261221.log\", \"reason\": \"\", "
           "\"silences\": \"1\", \"silent_ms\": \"60000\", \"silent_share\": \"0" +
           mark +
           "000694\", \"type\": \"summary\"}\n"
           "{\"date\": \"2026-12-22\", \"day\": \"261222\", \"first\": \"00:20:00'000\", "
           "\"last\": \"00:20:00'000\", \"lines\": \"1\", \"longest_end\": \"00:20:00'000\", "
           "\"longest_ms\": \"51540000\", \"longest_start\": \"10:01:00'000\", "
           "\"path\": \"./Log/Log[261222]/EQP_LOG261222.log\", \"reason\": \"\", "
           "\"silences\": \"1\", \"silent_ms\": \"1200000\", \"silent_share\": \"0" +
           mark +
           "013889\", \"type\": \"summary\"}\n"
           "{\"date\": \"2026-12-23\", \"day\": \"261223\", \"first\": \"\", \"last\": \"\", "
           "\"lines\": \"\", \"longest_end\": \"\", \"longest_ms\": \"\", \"longest_start\": \"\", "
           "\"path\": \"./Log/Log[261223]/EQP_LOG261223.log\", "
           "\"reason\": \"Can not open the file !! (no such file)\", \"silences\": \"\", "
           "\"silent_ms\": \"\", \"silent_share\": \"\", \"type\": \"missing\"}\n"
           "{\"date\": \"\", \"day\": \"\", \"first\": \"10:00:00'000\", "
           "\"last\": \"00:20:00'000\", \"lines\": \"3\", \"longest_end\": \"00:20:00'000\", "
           "\"longest_ms\": \"51540000\", \"longest_start\": \"10:01:00'000\", \"path\": \"\", "
           "\"reason\": \"\", \"silences\": \"2\", \"silent_ms\": \"1260000\", "
           "\"silent_share\": \"0" +
           mark + "007292\", \"type\": \"total\"}\n";
  };
  EXPECT_EQ(read_back({"--summary", "--format", "csv", "--csv-separator", ";"}, "csv", ";"),
            rows(","));
  EXPECT_EQ(read_back({"--summary", "--format", "csv"}, "csv", ","), rows("."));
}

TEST_F(RecordReaders, SummaryJsonLinesReadBackWithNumbersAndNulls) {
  EXPECT_EQ(
      read_back({"--summary", "--format", "jsonl"}, "jsonl"),
      "{\"date\": \"2026-12-21\", \"day\": \"261221\", \"first\": \"10:00:00'000\", "
      "\"last\": \"10:01:00'000\", \"lines\": 2, \"longest_end\": \"10:01:00'000\", "
      "\"longest_ms\": 60000, \"longest_start\": \"10:00:00'000\", "
      "\"path\": \"./Log/Log[261221]/EQP_LOG261221.log\", \"reason\": null, \"silences\": 1, "
      "\"silent_ms\": 60000, \"silent_share\": 0.000694, \"type\": \"summary\"}\n"
      "{\"date\": \"2026-12-22\", \"day\": \"261222\", \"first\": \"00:20:00'000\", "
      "\"last\": \"00:20:00'000\", \"lines\": 1, \"longest_end\": \"00:20:00'000\", "
      "\"longest_ms\": 51540000, \"longest_start\": \"10:01:00'000\", "
      "\"path\": \"./Log/Log[261222]/EQP_LOG261222.log\", \"reason\": null, \"silences\": 1, "
      "\"silent_ms\": 1200000, \"silent_share\": 0.013889, \"type\": \"summary\"}\n"
      "{\"date\": \"2026-12-23\", \"day\": \"261223\", \"first\": null, \"last\": null, "
      "\"lines\": null, \"longest_end\": null, \"longest_ms\": null, \"longest_start\": null, "
      "\"path\": \"./Log/Log[261223]/EQP_LOG261223.log\", "
      "\"reason\": \"Can not open the file !! (no such file)\", \"silences\": null, "
      "\"silent_ms\": null, \"silent_share\": null, \"type\": \"missing\"}\n"
      "{\"date\": null, \"day\": null, \"first\": \"10:00:00'000\", \"last\": \"00:20:00'000\", "
      "\"lines\": 3, \"longest_end\": \"00:20:00'000\", \"longest_ms\": 51540000, "
      "\"longest_start\": \"10:01:00'000\", \"path\": null, \"reason\": null, \"silences\": 2, "
      "\"silent_ms\": 1260000, \"silent_share\": 0.007292, \"type\": \"total\"}\n");
}

// Planned 00:00-00:10 each day. 261221 is silent 10:00-10:01, unplanned: 60 000 of the
// 86 400 000 - 600 000 = 85 800 000 ms unplanned, so 85 740 000 / 85 800 000 = 0.999301.
// 261222's silence from 10:01 the day before to 00:20 has 20 min in the day, 10 of them
// planned: 600 000, so 85 200 000 / 85 800 000 = 0.993007. The two days: 660 000 of
// 171 600 000, 0.996154, mtbs 170 940 000 / 2 = 85 470 000, mean 330 000.
TEST_F(RecordReaders, SummaryCostsReadBackInCsvAndJsonLines) {
  write_file(work_ / "planned.txt", "daily 00:00-00:10 backup\n");
  const std::string costs =
      "[\"summary\", 0, 600000, 60000, 0.999301, 85740000, 60000]\n"
      "[\"summary\", 0, 600000, 600000, 0.993007, 85200000, 600000]\n"
      "[\"missing\", null, null, null, null, null, null]\n"
      "[\"total\", 0, 1200000, 660000, 0.996154, 85470000, 330000]\n";
  const std::vector<std::string> options = {"--summary", "--planned", "planned.txt", "--format"};
  for (const char* separator : {",", ";"}) {
    SCOPED_TRACE(separator);
    std::vector<std::string> csv = options;
    csv.insert(csv.end(), {"csv", "--csv-separator", separator});
    EXPECT_EQ(read_back(csv, "csv", separator, "costs_reader.py"), costs);
  }
  std::vector<std::string> jsonl = options;
  jsonl.push_back("jsonl");
  EXPECT_EQ(read_back(jsonl, "jsonl", ",", "costs_reader.py"), costs);
}

// By hour, the same days: 261221's 00:00 is planned, its 10:00 silent 60 000 of 3 600 000
// (0.983333, mtbs 3 540 000); 261222's 00:00 has 3 000 000 unplanned, 600 000 of it silent
// (0.8, mtbs 2 400 000). The day's rows are as without --by, their hour null.
TEST_F(RecordReaders, SummaryByHourReadsBackInCsvAndJsonLines) {
  write_file(work_ / "planned.txt", "daily 00:00-00:10 backup\n");
  const std::string costs =
      "[\"hour\", null, 600000, 0, 1.0, null, null, \"00:00\"]\n"
      "[\"hour\", null, 0, 60000, 0.983333, 3540000, 60000, \"10:00\"]\n"
      "[\"summary\", 0, 600000, 60000, 0.999301, 85740000, 60000, null]\n"
      "[\"hour\", null, 600000, 600000, 0.8, 2400000, 600000, \"00:00\"]\n"
      "[\"summary\", 0, 600000, 600000, 0.993007, 85200000, 600000, null]\n"
      "[\"missing\", null, null, null, null, null, null, null]\n"
      "[\"total\", 0, 1200000, 660000, 0.996154, 85470000, 330000, null]\n";
  const std::vector<std::string> options = {"--summary", "--by",        "hour",
                                            "--planned", "planned.txt", "--format"};
  std::vector<std::string> csv = options;
  csv.push_back("csv");
  EXPECT_EQ(read_back(csv, "csv", ",", "costs_reader.py"), costs);
  std::vector<std::string> jsonl = options;
  jsonl.push_back("jsonl");
  EXPECT_EQ(read_back(jsonl, "jsonl", ",", "costs_reader.py"), costs);
}

}  // namespace
