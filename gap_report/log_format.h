// Copyright 2026 The gap_report authors.
//
// The equipment's day log on the reading side: the reader that hands out one
// line at a time, the entry a line is parsed into and the line's time stamp.
//
// A line reads: a word, the time of day, three more words and anything else,
//   "EQP 10:20:30'045 MOTOR RUN OK seq=123"
// with the time written as hours:minutes:seconds'milliseconds.

#ifndef GAP_REPORT_LOG_FORMAT_H_
#define GAP_REPORT_LOG_FORMAT_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

/// Where a LogReader takes the log's bytes from.
class LogSource {
 public:
  virtual ~LogSource() = default;
  /// Reads up to `size` bytes from `offset` on. Returns the count of bytes read,
  /// 0 at the end of the log and -1 on a read error.
  virtual int64_t read_at(uint64_t offset, char* buffer, size_t size) = 0;
  /// Tells that the bytes from `offset` on may be read again, until
  /// forget_kept() or the next keep_from(); `held` holds those of them that
  /// have been read, up to the last one. False when they cannot be kept. A
  /// source that can read any offset again has nothing to do.
  virtual bool keep_from(uint64_t offset, std::string_view held) {
    (void)offset;
    (void)held;
    return true;
  }
  /// No byte read so far will be read again.
  virtual void forget_kept() {}
};

/// A word of a log line, cut to `Capacity` bytes. Any byte but a blank is a
/// word byte, NUL included.
template <size_t Capacity>
struct Word {
  static_assert(Capacity < 16, "a word is kept in at most 16 bytes");
  /// Room for `Capacity` bytes and more, so that a word fills 8 or 16 bytes
  /// with its size and the parser can copy it in one move. Bytes past `size`
  /// never change what the word reads as.
  char bytes[Capacity < 8 ? 7 : 15] = {};
  uint8_t size = 0;

  std::string_view view() const { return std::string_view(bytes, size); }
  bool operator==(std::string_view other) const {
    if (other.size() > Capacity) return false;
    // All of `other`'s bytes are compared, with no branch between them: words
    // that share their length and first letters with it are common.
    bool same = size == other.size();
    for (size_t i = 0; i < other.size(); ++i)
      same &= bytes[i] == other[i];
    return same;
  }
  bool operator!=(std::string_view other) const { return !(*this == other); }
};

/// The fields of a parsed line. One entry is carried through a whole scan:
/// a line overwrites only the fields it supplies.
struct LogEntry {
  Word<11> first_word;
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  int32_t millisecond = 0;
  Word<7> tail_word_1;
  Word<11> tail_word_2;  ///< "START" on the equipment's start events.
  Word<7> tail_word_3;
};

/// One line of the log: its bytes up to and including the line feed, or up to
/// the end of the file for a last line without one. A carriage return right
/// before the line feed is not part of it.
struct Piece {
  /// The line when `whole`; otherwise the part of it read last.
  std::string_view text;
  /// Where the line starts in the file.
  uint64_t offset = 0;
  /// The line's length in the file, carriage return included. Known for good
  /// once the line has been read to its end.
  uint64_t size = 0;
  /// The line fits in the reader's buffer and `text` holds all of it.
  bool whole = false;
  /// The line has been read to its end.
  bool ended = false;
  /// The line ends in a carriage return and line feed.
  bool ends_in_crlf = false;
  /// Bit i set for each blank among the 64 bytes from the start of `text` on,
  /// when whole. Bits past the line tell of the bytes that follow it.
  uint64_t blanks = 0;
};

/// How many bytes from the start of a whole piece's text may be loaded, even
/// past its end.
inline constexpr size_t kPieceReach = 80;

/// Reads a log file line by line through one fixed buffer, whatever the
/// length of its lines. It does the work of a text-mode read itself, the same
/// on every platform: a carriage return right before a line feed is dropped,
/// and a Ctrl-Z byte ends the file.
class LogReader {
 public:
  static constexpr size_t kDefaultBufferSize = 256 * 1024;

  explicit LogReader(LogSource* source, size_t buffer_size = kDefaultBufferSize);

  /// The next line, or false at the end of the file or on a read error.
  bool next(Piece* piece);

  /// Replaces `piece->text` with the next part of a line that is not whole.
  /// Returns false once the line has ended.
  bool read_more(Piece* piece);

  /// Reads a line that is not whole to its end.
  void skip_rest(Piece* piece);

  /// Hands the text of a line to `write`, in one or more parts. A line that is
  /// not whole is read again from the file. Returns false on a read error.
  bool copy(const Piece& piece, const std::function<void(std::string_view)>& write);

  /// A read error has ended the reading.
  bool failed() const { return failed_; }

 private:
  void hand_out(Piece* piece, size_t line_end, uint64_t blanks);
  void hand_out(Piece* piece, size_t line_end);
  bool next_after_refill(Piece* piece);
  /// Zeros the 64 bytes after `end_`: a look at 64 bytes from any line on
  /// then finds no line feed that was not read.
  void clear_past_end();
  /// Reads more of the file into the free end of the buffer.
  void fill();

  /// Room past the buffer's end, so that a parser may load whole words
  /// beyond the last line.
  static constexpr size_t kSlack = kPieceReach;
  static_assert(kSlack >= 64, "room for the zeros after the data");

  LogSource* source_;
  size_t capacity_;  ///< How much of the buffer holds data.
  std::vector<char> buffer_;
  size_t begin_ = 0;            ///< First byte not yet handed out.
  size_t end_ = 0;              ///< End of the bytes read into the buffer.
  uint64_t buffer_offset_ = 0;  ///< Where `buffer_[0]` stands in the file.
  bool at_end_ = false;
  bool failed_ = false;
  bool keeping_ = false;  ///< The source keeps the current long line.
  char last_byte_ = 0;    ///< The byte before the current part of a long line.
};

/// The next line of `log`, or false at its end.
inline bool read_piece(LogReader* log, Piece* piece) {
  return log->next(piece);
}

/// Updates `entry` from a line held whole in memory.
void parse_piece(std::string_view piece, LogEntry* entry);

/// The same, byte by byte: no fast path for lines of the usual shape. For
/// checking that one.
void parse_piece_bytewise(std::string_view piece, LogEntry* entry);

/// The entry's time of day in milliseconds. No field's range is checked; the
/// sum wraps around in 32 bits.
inline int32_t compute_stamp(const LogEntry& entry) {
  uint32_t ms =
      static_cast<uint32_t>(entry.hour) * 3600000u + static_cast<uint32_t>(entry.minute) * 60000u +
      static_cast<uint32_t>(entry.second) * 1000u + static_cast<uint32_t>(entry.millisecond);
  return static_cast<int32_t>(ms);
}

/// The entry carried through a scan of the log. A scan reads the time and
/// tail_word_2 of every line but no other word, so the other three words of a
/// line of the usual shape are not cut out when it is parsed: its first bytes
/// are kept, and those words are cut from them when the whole entry is read,
/// or before a line of another shape updates it.
class CarriedEntry {
 public:
  /// The entry, its words brought up to date.
  const LogEntry& get() {
    if (words_pending_) cut_pending_words();
    return entry_;
  }
  /// Whether `tail_word_2`, which is never pending, equals `word`.
  bool tail_word_2_is(std::string_view word) const { return entry_.tail_word_2 == word; }

 private:
  friend void parse_piece(LogReader* log, Piece* piece, CarriedEntry* entry);
  friend int32_t compute_stamp(const CarriedEntry& entry);
  void cut_pending_words();

  LogEntry entry_;        ///< Up to date but for the pending words.
  int32_t stamp_ms_ = 0;  ///< compute_stamp(entry_), kept as the time changes.
  bool words_pending_ = false;
  uint64_t pending_blanks_ = 0;  ///< The blanks among the first 64 kept bytes.

  /// The first 64 bytes of the last line of the usual shape, and zeros the
  /// words may be loaded past.
  unsigned char pending_line_[kPieceReach] = {};
};

/// Updates `entry` from `piece`, reading a line that is not whole to its end.
void parse_piece(LogReader* log, Piece* piece, CarriedEntry* entry);

/// The entry's time of day in milliseconds.
inline int32_t compute_stamp(const CarriedEntry& entry) {
  return entry.stamp_ms_;
}

#endif  // GAP_REPORT_LOG_FORMAT_H_
