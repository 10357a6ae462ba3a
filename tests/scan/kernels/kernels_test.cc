// Copyright 2026 The gap_report authors.
//
// Every kernel this processor can run, held to a plain byte-by-byte reading
// of the same bytes and to the plainest kernel: the bodies alone, and the
// reader, the parser and the scan that each kernel compiles.

#include "scan/kernels/kernels.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "log_test_helpers.h"
#include "memory_source.h"
#include "scan/byte_class.h"
#include "scan/carried_entry.h"
#include "scan/log_reader.h"
#include "scan/milliseconds.h"
#include "scan/report_buffer.h"

namespace {

using kernels::ByteMasks;
using kernels::Kernel;
using kernels::TimeOfDay;

/// The plainest kernel, which needs nothing.
const Kernel& plain_kernel() {
  return *kernels::all_kernels().back();
}

ByteMasks classify_bytewise(const unsigned char* at) {
  ByteMasks masks = {0, 0};
  for (int i = 0; i < 64; ++i) {
    if (is_blank(at[i])) masks.blanks |= uint64_t{1} << i;
    if (at[i] == '\n') masks.line_feeds |= uint64_t{1} << i;
  }
  return masks;
}

bool is_time_of_day_bytewise(const unsigned char* t) {
  const char shape[] = "dd:dd:dd'ddd";
  for (int i = 0; i < 12; ++i) {
    if (shape[i] == 'd' ? !is_digit(t[i]) : t[i] != static_cast<unsigned char>(shape[i]))
      return false;
  }
  return true;
}

TEST(KernelChoice, PlainestNeedsNothingAndNamesAreTheirOwn) {
  EXPECT_EQ(plain_kernel().needs, 0u);
  EXPECT_TRUE(kernels::is_supported(plain_kernel()));
  for (const Kernel* kernel : kernels::all_kernels()) {
    std::string error;
    const Kernel* chosen = kernels::choose_kernel(kernel->name, &error);
    if (kernels::is_supported(*kernel)) {
      EXPECT_EQ(chosen, kernel) << kernel->name;
    } else {
      EXPECT_EQ(chosen, nullptr) << kernel->name;
      EXPECT_NE(error.find("cannot run"), std::string::npos) << error;
    }
  }
}

TEST(KernelChoice, AnUnknownNameIsAnError) {
  for (const char* name : {"sse3", "AVX2", "avx2 ", "plain"}) {
    std::string error;
    EXPECT_EQ(kernels::choose_kernel(name, &error), nullptr) << name;
    EXPECT_NE(error.find(name), std::string::npos) << error;
  }
}

TEST(KernelChoice, WithoutANameTheFastestSupportedOne) {
  std::string error;
  EXPECT_EQ(kernels::choose_kernel("", &error), supported_kernels().front());
}

TEST(KernelChoice, ScansUseTheKernelChosenLast) {
  // The fastest until one is chosen (the tests' main() chooses none).
  EXPECT_EQ(&kernels::active_kernel(), supported_kernels().front());
  for (const Kernel* kernel : supported_kernels()) {
    kernels::use_kernel(*kernel);
    EXPECT_EQ(&kernels::active_kernel(), kernel);
    EXPECT_STREQ(kernels::active_kernel_name(), kernel->name);
  }
  kernels::use_kernel(*supported_kernels().front());
}

class EachKernel : public testing::TestWithParam<const Kernel*> {
 protected:
  const Kernel& kernel() const { return *GetParam(); }
};

std::string kernel_name(const testing::TestParamInfo<const Kernel*>& info) {
  return info.param->name;
}

INSTANTIATE_TEST_SUITE_P(Supported, EachKernel, testing::ValuesIn(supported_kernels()),
                         kernel_name);

TEST_P(EachKernel, ClassifyEveryByteValueInEveryPlace) {
  // Each byte value at each place, among neighbours that are blanks, line
  // feeds and other bytes in turn, from an aligned start and from others.
  alignas(64) unsigned char room[64 + 8];
  for (const size_t start : {0, 1, 7}) {
    unsigned char* bytes = room + start;
    for (const char neighbour : {' ', '\n', 'x', '\0', '\r'}) {
      for (int at = 0; at < 64; ++at) {
        for (int value = 0; value < 256; ++value) {
          std::memset(room, neighbour, sizeof room);
          bytes[at] = static_cast<unsigned char>(value);
          const ByteMasks got = kernel().classify_64(bytes);
          const ByteMasks expected = classify_bytewise(bytes);
          ASSERT_EQ(got.blanks, expected.blanks)
              << "start " << start << ", byte " << at << " = " << value;
          ASSERT_EQ(got.line_feeds, expected.line_feeds)
              << "start " << start << ", byte " << at << " = " << value;
        }
      }
    }
  }
}

TEST_P(EachKernel, TimeCheckTakesOnlyDigitsAndMarks) {
  const std::string usual = "10:20:30'045    ";
  for (size_t at = 0; at < usual.size(); ++at) {
    for (int value = 0; value < 256; ++value) {
      std::string time = usual;
      time[at] = static_cast<char>(value);
      const auto* t = reinterpret_cast<const unsigned char*>(time.data());
      ASSERT_EQ(kernel().for_tests.is_time_of_day(t), is_time_of_day_bytewise(t))
          << "byte " << at << " = " << value;
    }
  }
}

TEST_P(EachKernel, TakeTimeGivesTheFieldsAndTheirStamp) {
  struct TimeCase {
    const char* text;
    TimeOfDay time;
    int32_t stamp_ms;
  };
  const TimeCase cases[] = {
      {"00:00:00'000xxxx", {0, 0, 0, 0}, 0},
      {"10:20:30'045xxxx", {10, 20, 30, 45}, 37230045},
      {"23:59:59'999    ", {23, 59, 59, 999}, 86399999},
      {"99:99:99'999\0\0\0\0", {99, 99, 99, 999}, 362439999},
      {"01:02:03'004\xff\xff\xff\xff", {1, 2, 3, 4}, 3723004},
  };
  for (const TimeCase& c : cases) {
    SCOPED_TRACE(std::string(c.text, 12));
    TimeOfDay time = {-1, -1, -1, -1};
    EXPECT_EQ(kernel().for_tests.take_time(reinterpret_cast<const unsigned char*>(c.text), &time),
              c.stamp_ms);
    EXPECT_EQ(time.hour, c.time.hour);
    EXPECT_EQ(time.minute, c.time.minute);
    EXPECT_EQ(time.second, c.time.second);
    EXPECT_EQ(time.millisecond, c.time.millisecond);
    EXPECT_EQ(kernels::milliseconds_of(time), c.stamp_ms);
  }
}

TEST_P(EachKernel, FindByteFindsTheFirstWhereverItLies) {
  // The byte at every place of a few vectors' worth, once and twice, from
  // unaligned starts, in buffers that end inside a vector.
  alignas(64) unsigned char room[300];
  for (const size_t start : {0, 1, 15, 33}) {
    for (size_t size = 0; size < 260; size += 13) {
      for (size_t at = 0; at <= size; ++at) {
        std::memset(room, 0x9A, sizeof room);
        unsigned char* bytes = room + start;
        if (at < size) bytes[at] = 26;
        if (at + 5 < size) bytes[at + 5] = 26;
        bytes[size] = 26;  // past the end: never found
        const unsigned char* expected = at < size ? bytes + at : nullptr;
        ASSERT_EQ(kernel().find_byte(bytes, size, 26), expected)
            << "start " << start << ", size " << size << ", at " << at;
      }
    }
  }
}

/// What the reader gives of each line, through `kernel`.
std::vector<std::string> pieces_of(const Kernel& kernel, const std::string& log,
                                   size_t buffer_size) {
  MemorySource source(log);
  LogReader reader(&source, buffer_size, &kernel);
  std::vector<std::string> pieces;
  Piece piece;
  while (read_piece(&reader, &piece)) {
    std::string seen = std::to_string(piece.offset) + "+" + std::to_string(piece.size) +
                       (piece.whole ? " whole" : " part") + (piece.ends_in_crlf ? " crlf " : " ");
    if (piece.whole) {
      // The blanks of the line's own bytes; those past it tell of the next.
      const size_t own = std::min<size_t>(piece.text.size(), 64);
      const uint64_t mask = own == 64 ? ~uint64_t{0} : (uint64_t{1} << own) - 1;
      seen += std::to_string(piece.blanks & mask) + " ";
    }
    seen += std::string(piece.text);
    if (!piece.whole) reader.skip_rest(&piece);
    pieces.push_back(seen);
  }
  EXPECT_FALSE(reader.failed());
  return pieces;
}

/// A line of `size` bytes but its line feed, ending in one.
std::string line_of(size_t size, char fill = 'x') {
  std::string line = "EQP 10:20:30'045 A B ";
  line.resize(size, fill);
  return line.substr(0, size) + "\n";
}

TEST_P(EachKernel, ReaderGivesWhatThePlainestGivesAtVectorEdges) {
  // Line feeds at the edges of 16- and 32-byte vectors, at the last byte of
  // the 64 looked at and past it, no line feed at all, CR LF, bytes of 0x80
  // and above, in buffers that end inside a vector and lines that start
  // anywhere in them.
  std::vector<std::string> logs;
  for (const size_t feed_at : {0, 1, 15, 16, 31, 32, 33, 47, 62, 63, 64, 65, 95, 127, 200}) {
    logs.push_back(line_of(feed_at) + line_of(feed_at) + line_of(3));
    logs.push_back(line_of(feed_at, '\x80') + line_of(feed_at / 2, '\xff') + line_of(feed_at));
    std::string crlf = line_of(feed_at);
    crlf.insert(crlf.size() - 1, "\r");
    logs.push_back(crlf + crlf + "\r\r\n" + crlf.substr(0, crlf.size() - 1));
  }
  logs.push_back(std::string(150, 'x'));  // no line feed at all
  logs.push_back(std::string(150, ' '));
  logs.push_back("");
  for (size_t size = 1; size < 300; size += 7)
    logs.push_back(line_of(size) + line_of(size / 3));
  for (const std::string& log : logs) {
    for (const size_t buffer_size : {17, 33, 64, 65, 100, 4096}) {
      SCOPED_TRACE(testing::Message() << "buffer " << buffer_size << ", log " << log);
      ASSERT_EQ(pieces_of(kernel(), log, buffer_size), pieces_of(plain_kernel(), log, buffer_size));
    }
  }
}

/// The report of a scan by `kernel`, reading through a buffer of `buffer_size`.
std::string report_of(const Kernel& kernel, const std::string& log, float threshold_seconds,
                      size_t buffer_size, bool per_unit = false) {
  MemorySource source(log);
  LogReader reader(&source, buffer_size, &kernel);
  PerUnitState units;
  ScanSettings settings;
  settings.threshold_seconds = threshold_seconds;
  settings.kernel = &kernel;
  if (per_unit) settings.units = &units;
  bool complete = false;
  std::string out = report_of_scan(&reader, settings, &complete);
  EXPECT_TRUE(complete);
  return out;
}

TEST_P(EachKernel, ScanReportsWhatThePlainestReports) {
  // Lines of the usual shape and others, start events, midnight, a line past
  // the buffer, CR LF.
  std::string log;
  for (int i = 0; i < 400; ++i) {
    const int ms = (i * 23917 + (i % 5) * 20011) % kMsPerDay;  // gaps of 3 to 103 s
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d:%02d'%03d", ms / 3600000, ms / 60000 % 60,
                  ms / 1000 % 60, ms % 1000);
    switch (i % 9) {
      case 0:
        log += "EQP " + std::string(time) + " PUMP START X\n";
        break;
      case 1:
        log += "EQP " + std::string(time) + " odd\n";
        break;
      case 2:
        log += "EQP " + std::string(time) + " A B C " + std::string(i, 'w') + "\n";
        break;
      case 3:
        log += "EQP 00:00:00'000 A B C\r\n";
        break;
      case 4:
        log += std::string(time) + " A B C\n";
        break;
      default:
        log += "DISPENSER " + std::string(time) + " VALVE OPEN OK seq=" + std::to_string(i) + "\n";
    }
  }
  for (const float threshold : {0.0f, 0.5f, 30.0f}) {
    for (const size_t buffer_size : {100, 333, 65536}) {
      SCOPED_TRACE(testing::Message() << "threshold " << threshold << ", buffer " << buffer_size);
      const std::string expected = report_of(plain_kernel(), log, threshold, buffer_size);
      EXPECT_FALSE(expected.empty());
      EXPECT_EQ(report_of(kernel(), log, threshold, buffer_size), expected);
      // --per-unit: the units take turns, so it reports other lines.
      const std::string per_unit = report_of(plain_kernel(), log, threshold, buffer_size, true);
      EXPECT_NE(per_unit, expected);
      EXPECT_EQ(report_of(kernel(), log, threshold, buffer_size, true), per_unit);
    }
  }
}

}  // namespace
