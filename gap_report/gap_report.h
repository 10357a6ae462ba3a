// Copyright 2026 The gap_report authors.
//
// One run of the tool: ask the operator for a day and a threshold, read that
// day's equipment log and write every line that follows a silence longer than
// the threshold.

#ifndef GAP_REPORT_GAP_REPORT_H_
#define GAP_REPORT_GAP_REPORT_H_

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class LogReader;

/// The operator's side of the dialogue: answers come in byte by byte, prompts
/// and messages go out.
class Console {
 public:
  virtual ~Console() = default;

  /// The next byte of the answers, or EOF once they have ended.
  int get();
  /// Puts `c` back, to be the next byte that get() returns.
  void unget(int c) { pending_.push_back(static_cast<char>(c)); }

  virtual void write(std::string_view text) = 0;
  /// Makes everything written so far visible.
  virtual void flush() = 0;
  /// Some text written could not be delivered (a full disk, a closed output).
  virtual bool failed() const { return false; }

 protected:
  virtual int read_byte() = 0;

 private:
  std::string pending_;  ///< Bytes put back, the next one last.
};

/// The console on standard input and standard output.
class StdioConsole : public Console {
 public:
  void write(std::string_view text) override;
  void flush() override;
  bool failed() const override;

 protected:
  int read_byte() override;

 private:
  bool failed_ = false;
};

/// A day code names the folder and file of the day's log. It is accepted when
/// it is 6 bytes long at most and cannot change where the path points.
bool is_acceptable_day_code(std::string_view day_code);

/// Asks for the day until an answer is accepted. Empty when the answers end
/// while the last one held is refused, or when the console fails.
std::optional<std::string> ask_day_code(Console* console);

/// Asks for the threshold in seconds until an answer is accepted. Empty when
/// the answers end while the last one held is refused, or when the console
/// fails.
std::optional<float> ask_threshold(Console* console);

/// Takes the longest decimal number that starts here ("-2.5e3", "7", ".5"),
/// rounded to single precision; false, with nothing worth keeping consumed,
/// when no digit belongs to one. What follows the number is left unread.
bool read_threshold_number(Console* console, float* value);

/// The day's log, relative to the working directory.
std::string build_log_path(const std::string& day_code);

/// Collects the report and hands it on in large blocks.
class ReportBuffer {
 public:
  static constexpr size_t kCapacity = 64 * 1024;

  /// `sink` takes each block on; it returns false when the block could not be
  /// written, and is not called again after that.
  explicit ReportBuffer(std::function<bool(std::string_view)> sink);
  ~ReportBuffer() { flush(); }

  void write(std::string_view text) {
    if (text.size() > kCapacity - used_) {
      write_large(text);
      return;
    }
    std::memcpy(buffer_.get() + used_, text.data(), text.size());
    used_ += text.size();
  }

  static constexpr size_t kShortMove = 64;
  /// The same, for a text whose first kShortMove bytes may all be loaded,
  /// even past its end: a short one is copied in one move of that size.
  void write_loadable(std::string_view text) {
    if (text.size() <= kShortMove && kShortMove <= kCapacity - used_) {
      // In two halves: one memcpy of the whole size may become a slow string
      // instruction.
      char* to = buffer_.get() + used_;
      std::memcpy(to, text.data(), kShortMove / 2);
      std::memcpy(to + kShortMove / 2, text.data() + kShortMove / 2, kShortMove / 2);
      used_ += text.size();
      return;
    }
    write(text);
  }

  void flush();

  /// A block could not be written: the report is incomplete.
  bool failed() const { return failed_; }

 private:
  void write_large(std::string_view text);
  void hand_on(std::string_view text);

  std::function<bool(std::string_view)> sink_;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
  bool failed_ = false;
};

/// Reads the whole log and writes each line that follows a gap of more than
/// `threshold_seconds`, leaving out start events, the first line and lines
/// after one stamped 00:00:00'000. Returns false if a read error ended it; it
/// also stops as soon as `report` has failed.
bool scan_log(LogReader* log, float threshold_seconds, ReportBuffer* report);

/// The program: the dialogue, the scan and the pause. Always returns 0. When
/// the dialogue or the report cannot be written, it says so on standard error
/// and ends at once, without the pause.
int run_gap_report();

#endif  // GAP_REPORT_GAP_REPORT_H_
