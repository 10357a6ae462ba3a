// Copyright 2026 The gap_report authors.

#include "scan/stream_source.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "fixtures.h"
#include "log_test_helpers.h"
#include "memory_source.h"
#include "platform/platform.h"
#include "scan/report_buffer.h"

namespace {

/// A stream over a string whose reads return at most `read_limit` bytes.
class StringStream : public ByteStream {
 public:
  StringStream(std::string bytes, size_t read_limit)
      : bytes_(std::move(bytes)), read_limit_(read_limit) {}

  int64_t read(char* buffer, size_t size) override {
    // The last term is what remains, so a read at the end returns 0, which is how the end of the
    // stream is told. The limit forces short reads, which callers have to put together.
    size_t got = std::min({size, read_limit_, bytes_.size() - next_});
    std::memcpy(buffer, bytes_.data() + next_, got);
    next_ += got;
    return static_cast<int64_t>(got);
  }

 private:
  std::string bytes_;
  size_t read_limit_;
  size_t next_ = 0;
};

/// A spool in memory that can be made to refuse bytes past a size.
class StringSpool : public Spool {
 public:
  bool append(const char* bytes, size_t size) override {
    // A refused append keeps none of its bytes, so what was kept before stays as it was.
    if (kept_.size() + size > room_) return false;
    kept_.append(bytes, size);
    most_kept_ = std::max(most_kept_, kept_.size());
    return true;
  }
  int64_t read_at(uint64_t offset, char* buffer, size_t size) override {
    // Tested before the subtraction below, which would wrap around for an offset past the end.
    if (offset >= kept_.size()) return 0;
    size_t got = std::min<size_t>(size, kept_.size() - offset);
    std::memcpy(buffer, kept_.data() + offset, got);
    return static_cast<int64_t>(got);
  }
  // Leaves most_kept_ alone, so a test can still see the peak after the bytes have been let go.
  void clear() override { kept_.clear(); }

  const std::string& kept() const { return kept_; }
  /// The most bytes kept at any time.
  size_t most_kept() const { return most_kept_; }
  // Tests set this directly to make the spool fill up; by default it never does.
  size_t room_ = SIZE_MAX;

 private:
  std::string kept_;
  size_t most_kept_ = 0;
};

std::string numbered_bytes(size_t size) {
  std::string bytes(size, ' ');
  // The letters run A to Z twice, then one more A, and start over after 53 bytes, not 26. Bytes
  // read from an offset wrong by 26 therefore do not match throughout. There are no line feeds, so
  // the result can stand inside one log line.
  for (size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<char>('A' + i % 53 % 26);
  return bytes;
}

/// Reads `size` bytes from `offset` on through `source`, in as many reads as it takes.
std::string read_span(LogSource* source, uint64_t offset, size_t size) {
  std::string out(size, '\0');
  size_t done = 0;
  while (done < size) {
    int64_t got = source->read_at(offset + done, out.data() + done, size - done);
    // Both the end (0) and an error (-1) stop the loop. The caller gets the bytes read so far, and
    // a comparison with the full text then fails.
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  out.resize(done);
  return out;
}

TEST(StreamSource, ReadsOnInOrderAndNotBehindWhatIsKept) {
  const std::string bytes = numbered_bytes(1000);
  StringStream stream(bytes, 7);
  StringSpool spool;
  StreamSource source(&stream, &spool);
  char byte;
  EXPECT_EQ(read_span(&source, 0, 100), bytes.substr(0, 100));
  EXPECT_EQ(source.read_at(0, &byte, 1), -1) << "behind the stream, nothing kept";
  EXPECT_EQ(source.read_at(200, &byte, 1), -1) << "ahead of the stream";
  // The refused reads at 0 and 200 took nothing from the stream, so reading goes on at 100 without
  // a loss.
  EXPECT_EQ(read_span(&source, 100, 900), bytes.substr(100));
  EXPECT_EQ(source.read_at(1000, &byte, 1), 0) << "the end";
  EXPECT_EQ(spool.kept(), "") << "nothing was to be kept";
}

TEST(StreamSource, ReadsKeptBytesAgainUntilForgotten) {
  const std::string bytes = numbered_bytes(5000);
  StringStream stream(bytes, 300);
  StringSpool spool;
  StreamSource source(&stream, &spool);
  // The reader holds bytes 1000 to 1200 of what it has read when it asks.
  ASSERT_EQ(read_span(&source, 0, 1200), bytes.substr(0, 1200));
  // The stream has already given up bytes 1000 to 1200 and cannot go back, so the caller hands
  // them over. Later bytes reach the spool as they are read: 200 + 2000 = 2200.
  ASSERT_TRUE(source.keep_from(1000, std::string_view(bytes).substr(1000, 200)));
  ASSERT_EQ(read_span(&source, 1200, 2000), bytes.substr(1200, 2000));
  EXPECT_EQ(spool.kept(), bytes.substr(1000, 2200)) << "only the bytes from 1000 on";
  char byte;
  EXPECT_EQ(source.read_at(999, &byte, 1), -1) << "before the kept bytes";
  EXPECT_EQ(read_span(&source, 1000, 2200), bytes.substr(1000, 2200));
  EXPECT_EQ(read_span(&source, 2345, 500), bytes.substr(2345, 500));
  // A read behind the stream ends where the stream stands.
  std::string tail(1000, '\0');
  // The stream stands at 3200, so only 200 of the 1000 bytes asked for come back; the read does
  // not go on into the stream for the rest.
  EXPECT_EQ(source.read_at(3000, tail.data(), tail.size()), 200);
  // And the stream reads on where it stood.
  EXPECT_EQ(read_span(&source, 3200, 100), bytes.substr(3200, 100));

  source.forget_kept();
  EXPECT_EQ(spool.kept(), "");
  EXPECT_EQ(source.read_at(1000, &byte, 1), -1);
  // Forgetting drops only the way back: the stream still stands at 3300, with 1700 of its 5000
  // bytes to come.
  EXPECT_EQ(read_span(&source, 3300, 1700), bytes.substr(3300));
  EXPECT_EQ(spool.kept(), "") << "nothing kept after forget_kept()";
}

TEST(StreamSource, KeepsFromANewOffsetInsteadOfTheOld) {
  const std::string bytes = numbered_bytes(3000);
  StringStream stream(bytes, 1000);
  StringSpool spool;
  StreamSource source(&stream, &spool);
  ASSERT_EQ(read_span(&source, 0, 1000), bytes.substr(0, 1000));
  ASSERT_TRUE(source.keep_from(0, std::string_view(bytes).substr(0, 1000)));
  ASSERT_EQ(read_span(&source, 1000, 1000), bytes.substr(1000, 1000));
  // The bytes handed over run from 1500 to 2000, just where the stream stands. They replace the
  // 2000 bytes kept from offset 0, so 1499 can no longer be read.
  ASSERT_TRUE(source.keep_from(1500, std::string_view(bytes).substr(1500, 500)));
  EXPECT_EQ(spool.kept(), bytes.substr(1500, 500));
  char byte;
  EXPECT_EQ(source.read_at(1499, &byte, 1), -1);
  EXPECT_EQ(read_span(&source, 1500, 500), bytes.substr(1500, 500));
}

TEST(StreamSource, RefusesToKeepWhatWasNotReadLast) {
  const std::string bytes = numbered_bytes(100);
  StringStream stream(bytes, 100);
  StringSpool spool;
  StreamSource source(&stream, &spool);
  ASSERT_EQ(read_span(&source, 0, 50), bytes.substr(0, 50));
  // These bytes end at 40 but the stream stands at 50. Keeping them would leave a hole from 40 to
  // 50, so the call is refused and nothing is kept.
  EXPECT_FALSE(source.keep_from(10, std::string_view(bytes).substr(10, 30)));
  char byte;
  EXPECT_EQ(source.read_at(10, &byte, 1), -1);
}

TEST(StreamSource, FailsTheReadWhenTheSpoolIsFull) {
  const std::string bytes = numbered_bytes(1000);
  StringStream stream(bytes, 100);
  StringSpool spool;
  // Room for the 100 bytes handed over and the next 100, but not for a third hundred, which would
  // make 300.
  spool.room_ = 250;
  StreamSource source(&stream, &spool);
  ASSERT_EQ(read_span(&source, 0, 100), bytes.substr(0, 100));
  ASSERT_TRUE(source.keep_from(0, std::string_view(bytes).substr(0, 100)));
  ASSERT_EQ(read_span(&source, 100, 100), bytes.substr(100, 100));
  char buffer[100];
  EXPECT_EQ(source.read_at(200, buffer, sizeof buffer), -1) << "the spool cannot take them";
  // Even the bytes that did fit are refused after the failure, so a reader cannot take a part for
  // the whole.
  EXPECT_EQ(source.read_at(0, buffer, sizeof buffer), -1) << "what is kept is no longer whole";
}

TEST(TempFileSpool, KeepsBytesAndLetsGoOfThem) {
  TempFileSpool spool;
  char byte;
  EXPECT_EQ(spool.read_at(0, &byte, 1), 0) << "empty before the first bytes";
  const std::string bytes = numbered_bytes(3 * 1024 * 1024 + 17);
  ASSERT_TRUE(spool.append(bytes.data(), 1024 * 1024));
  // The second piece is 2 MiB and 17 bytes, so the bytes read back have to join up across two
  // appends of different sizes.
  ASSERT_TRUE(spool.append(bytes.data() + 1024 * 1024, bytes.size() - 1024 * 1024));
  std::string back(bytes.size(), '\0');
  size_t done = 0;
  while (done < back.size()) {
    int64_t got = spool.read_at(done, back.data() + done, back.size() - done);
    // ASSERT, not EXPECT: a return of 0 would leave `done` where it is and the loop would never
    // end.
    ASSERT_GT(got, 0);
    done += static_cast<size_t>(got);
  }
  // With a plain comparison a failure does not print two strings of 3 MiB.
  EXPECT_TRUE(back == bytes);
  EXPECT_EQ(spool.read_at(bytes.size(), &byte, 1), 0);

  spool.clear();
  EXPECT_EQ(spool.read_at(0, &byte, 1), 0) << "nothing kept after clear()";
  // After clear() the offsets start at 0 again, so the new bytes are read from there.
  ASSERT_TRUE(spool.append("xyz", 3));
  char three[3];
  ASSERT_EQ(spool.read_at(0, three, 3), 3);
  EXPECT_EQ(std::string(three, 3), "xyz");
}

/// The report of a scan of `source` with --gap's form.
std::string report_of(LogSource* source, size_t buffer_size, bool* complete) {
  LogReader reader(source, buffer_size);
  ScanSettings settings;
  settings.show_gap = true;
  return report_of_scan(&reader, settings, complete);
}

TEST(ScanThroughAStream, ReportsWhatTheSameLogReportsFromAFile) {
  // At 151 bytes this is longer than the largest buffer used below, so a line that holds it cannot
  // fit and its start has to be read again from the spool.
  const std::string x = " " + numbered_bytes(150);
  // In the last log the long line has 29 + 98 bytes before its CR, which is thus byte 128. That is
  // a multiple of 2, 16 and 64, so parts of those sizes counted from the line's start end on the
  // CR.
  const std::string logs[] = {
      // Long lines reported and not, one after the other, with CR LF.
      ev("10:00:00'000") + ev("10:01:00'000", "RUN", x) + ev("10:01:10'000", "RUN", x + "\r") +
          ev("10:02:00'000", "RUN", x + x) + ev("10:03:00'000"),
      // A long line cut short by Ctrl-Z, a long last line without a line feed.
      ev("10:00:00'000") + ev("10:01:00'000", "RUN", x + "\x1a" + x),
      ev("10:00:00'000") + ev("10:01:00'000") + "EQP 10:02:00'000 MOTOR RUN OK" + x,
      // A CR at the end of one part of a long line and its LF in the next.
      ev("10:00:00'000") + "EQP 10:01:00'000 MOTOR RUN OK" + std::string(98, 'y') + "\r\n" +
          ev("10:02:00'000"),
  };
  for (const std::string& log : logs) {
    for (size_t buffer_size : {size_t{2}, size_t{5}, size_t{16}, size_t{64}, size_t{100}}) {
      MemorySource file(log);
      bool file_complete = false;
      // Each buffer size has its own expected report, from a source that can be read at any
      // offset; the stream then has to match it at every read limit.
      const std::string expected = report_of(&file, buffer_size, &file_complete);
      ASSERT_TRUE(file_complete);
      for (size_t read_limit : {size_t{1}, size_t{3}, size_t{64}, size_t{100000}}) {
        SCOPED_TRACE(testing::Message() << "buffer " << buffer_size << ", reads of " << read_limit
                                        << ", log of " << log.size());
        StringStream stream(log, read_limit);
        StringSpool spool;
        StreamSource source(&stream, &spool);
        bool complete = false;
        EXPECT_EQ(report_of(&source, buffer_size, &complete), expected);
        EXPECT_TRUE(complete);
        // Only a line that fills the buffer is kept, and only while it is
        // read: at most that line and what the reader took in after it.
        EXPECT_LE(spool.most_kept(), 2 * x.size() + 40 + buffer_size);
      }
    }
  }
}

TEST(ScanThroughAStream, KeepsNothingForLinesThatFitTheBuffer) {
  std::string log;
  // Seconds run from 10 to 59, so they always have two digits and the lines are equally long.
  for (int i = 0; i < 2000; ++i)
    log += ev("10:00:" + std::to_string(10 + i % 50) + "'000");
  StringStream stream(log, 333);
  StringSpool spool;
  StreamSource source(&stream, &spool);
  bool complete = false;
  report_of(&source, 64, &complete);
  EXPECT_TRUE(complete);
  EXPECT_EQ(spool.most_kept(), 0u);
}

TEST(ScanThroughAStream, AFullSpoolIsAReadError) {
  const std::string log = ev("10:00:00'000") +
                          ev("10:01:00'000", "RUN", " " + numbered_bytes(1000)) +
                          ev("10:02:00'000");
  StringStream stream(log, 100);
  StringSpool spool;
  // Less than the long line of over 1000 bytes, which does not fit the buffer of 64 and so has to
  // be kept; the spool fills up in the middle of it.
  spool.room_ = 500;
  StreamSource source(&stream, &spool);
  // Starts as true, so the check below passes only if the scan itself sets it to false.
  bool complete = true;
  const std::string report = report_of(&source, 64, &complete);
  EXPECT_FALSE(complete);
  // The scan stops at the failure, so the line after the long one does not reach the report.
  EXPECT_EQ(report.find("10:02:00"), std::string::npos) << report;
}

}  // namespace
