// Copyright 2026 The gap_report authors.
//
// The report on its way out: lines are gathered and handed on in large
// blocks, with the line ends the platform's text files have.

#ifndef GAP_REPORT_SCAN_REPORT_BUFFER_H_
#define GAP_REPORT_SCAN_REPORT_BUFFER_H_

#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

/// How the report's lines end.
enum class LineEnds {
  kLf,    ///< as they are written
  kCrLf,  ///< a CR put before each LF, as a Windows text-mode stream does
};

/// Collects the report and hands it on in large blocks.
class ReportBuffer {
 public:
  static constexpr size_t kCapacity = 64 * 1024;

  /// `sink` takes each block on; it returns false when the block could not be
  /// written, and is not called again after that.
  explicit ReportBuffer(std::function<bool(std::string_view)> sink,
                        LineEnds line_ends = LineEnds::kLf);
  ~ReportBuffer() { flush(); }

  /// Adds `text` to the report. False when a block handed on in this write
  /// could not be written, or one before it; a write that only fills the
  /// buffer hands nothing on and returns true.
  bool write(std::string_view text) { return crlf_ ? write_crlf(text) : append(text); }

  static constexpr size_t kShortMove = 64;
  /// The same, for a line (no LF but perhaps its last byte) whose first
  /// kShortMove bytes may all be loaded, even past its end: a short one is
  /// copied in one move of that size.
  bool write_loadable(std::string_view text) {
    // Room for the moves and a CR.
    if (text.size() <= kShortMove && kShortMove + 1 <= kCapacity - used_) {
      // In two halves: one memcpy of the whole size may become a slow string
      // instruction.
      char* to = buffer_.get() + used_;
      std::memcpy(to, text.data(), kShortMove / 2);
      std::memcpy(to + kShortMove / 2, text.data() + kShortMove / 2, kShortMove / 2);
      size_t size = text.size();
      if (crlf_ && size > 0 && to[size - 1] == '\n') {
        to[size - 1] = '\r';
        to[size++] = '\n';
      }
      used_ += size;
      return true;
    }
    return write(text);
  }

  /// Room for `size` bytes (at most kCapacity) at the report's end, the
  /// block before handed on where it is short of that: a line is written
  /// there in place, and commit_to() says where it ends. Only for a report
  /// whose lines end as written (ends_lines_as_written()).
  char* room_for(size_t size) {
    if (size > kCapacity - used_) flush();
    return buffer_.get() + used_;
  }
  void commit_to(const char* end) { used_ = static_cast<size_t>(end - buffer_.get()); }
  /// Whether the lines go out as they are written, with no CR put in.
  bool ends_lines_as_written() const { return !crlf_; }

  void flush();

  /// Takes back the bytes held after the last whole line: a line cut short by
  /// a read error is not written.
  void drop_unfinished_line();

  /// A block could not be written: the report is incomplete.
  bool failed() const { return failed_; }

 private:
  /// Adds `text` as it is.
  bool append(std::string_view text) {
    if (text.size() > kCapacity - used_) return write_large(text);
    std::memcpy(buffer_.get() + used_, text.data(), text.size());
    used_ += text.size();
    return true;
  }
  bool write_large(std::string_view text);
  /// write() for kCrLf: the text between its LFs as it is, each LF as CR LF.
  bool write_crlf(std::string_view text);
  void hand_on(std::string_view text);

  std::function<bool(std::string_view)> sink_;
  bool crlf_;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
  bool failed_ = false;
};

#endif  // GAP_REPORT_SCAN_REPORT_BUFFER_H_
