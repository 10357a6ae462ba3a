// Copyright 2026 The gap_report authors.

#include "scan/log_reader.h"

#include <algorithm>
#include <cstring>

#include "scan/kernels/kernels.h"

namespace {

constexpr char kCtrlZ = 26;
constexpr size_t kCopyBlock = 64 * 1024;

}  // namespace

LogReader::LogReader(LogSource* source, size_t buffer_size, const kernels::Kernel* kernel)
    : source_(source),
      kernel_(kernel ? kernel : &kernels::active_kernel()),
      capacity_(std::max<size_t>(buffer_size, 2)),
      buffer_(capacity_ + kSlack) {}

const char* LogReader::find(const char* at, size_t size, char byte) const {
  return reinterpret_cast<const char*>(kernel_->find_byte(
      reinterpret_cast<const unsigned char*>(at), size, static_cast<unsigned char>(byte)));
}

void LogReader::clear_past_end() {
  std::memset(buffer_.data() + end_, 0, 64);
}

void LogReader::fill() {
  if (at_end_ || failed_ || end_ == capacity_) return;
  int64_t got = source_->read_at(buffer_offset_ + end_, buffer_.data() + end_, capacity_ - end_);
  if (got < 0) {
    failed_ = true;
    at_end_ = true;
    return;
  }
  if (got == 0) {
    at_end_ = true;
    return;
  }
  char* fresh = buffer_.data() + end_;
  end_ += static_cast<size_t>(got);
  if (const void* eof = find(fresh, static_cast<size_t>(got), kCtrlZ)) {
    end_ = static_cast<size_t>(static_cast<const char*>(eof) - buffer_.data());
    at_end_ = true;
  }
  clear_past_end();
}

bool LogReader::next_after_refill(Piece* piece) {
  if (keeping_) {
    // The long line before is over: it will not be copied any more.
    source_->forget_kept();
    keeping_ = false;
  }
  for (;;) {
    if (failed_) return false;
    if (at_end_) {
      if (begin_ == end_) return false;
      // A last line without a line feed.
      hand_out_line(piece, end_ - begin_, kernel_->classify_64(unread()).blanks);
      return true;
    }
    if (begin_ > 0) {
      std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
      buffer_offset_ += begin_;
      end_ -= begin_;
      begin_ = 0;
      clear_past_end();
    }
    if (end_ == capacity_) {
      // The line fills the buffer: hand it out in parts. A source that
      // cannot read the line again keeps it from here on, for copy().
      keeping_ = true;
      if (!source_->keep_from(buffer_offset_, std::string_view(buffer_.data(), end_))) {
        failed_ = true;
        return false;
      }
      piece->offset = buffer_offset_;
      piece->size = end_;
      piece->whole = false;
      piece->ended = false;
      piece->ends_in_crlf = false;
      piece->text = std::string_view(buffer_.data(), end_);
      last_byte_ = buffer_[end_ - 1];
      begin_ = end_;
      return true;
    }
    size_t searched = end_;
    fill();
    if (const void* lf = find(buffer_.data() + searched, end_ - searched, '\n')) {
      const size_t line_end =
          static_cast<size_t>(static_cast<const char*>(lf) - buffer_.data()) + 1;
      hand_out_line(piece, line_end - begin_, kernel_->classify_64(unread()).blanks);
      return true;
    }
  }
}

bool LogReader::read_more(Piece* piece) {
  if (piece->ended) return false;
  buffer_offset_ += end_;
  begin_ = end_ = 0;
  clear_past_end();
  fill();
  if (end_ == 0) {
    piece->ended = true;
    piece->text = std::string_view();
    return false;
  }
  size_t part = end_;
  if (const void* lf = find(buffer_.data(), end_, '\n')) {
    part = static_cast<size_t>(static_cast<const char*>(lf) - buffer_.data()) + 1;
    char before = part >= 2 ? buffer_[part - 2] : last_byte_;
    piece->ended = true;
    piece->ends_in_crlf = before == '\r';
  } else if (at_end_) {
    piece->ended = true;
  }
  last_byte_ = buffer_[part - 1];
  piece->size += part;
  piece->text = std::string_view(buffer_.data(), part);
  begin_ = part;
  return true;
}

void LogReader::skip_rest(Piece* piece) {
  while (read_more(piece)) {
  }
}

bool LogReader::copy(const Piece& piece, const std::function<void(std::string_view)>& write) {
  if (piece.whole) {
    write(piece.text);
    return true;
  }
  // Read the line again, leaving out the carriage return before its line feed.
  uint64_t keep = piece.ends_in_crlf ? piece.size - 2 : piece.size;
  std::vector<char> block(kCopyBlock);
  // A file cut below the line's end since it was read: nothing of the line
  // is written.
  if (keep > 0 && source_->read_at(piece.offset + keep - 1, block.data(), 1) != 1) {
    failed_ = true;
    return false;
  }
  for (uint64_t done = 0; done < keep;) {
    size_t want = static_cast<size_t>(std::min<uint64_t>(block.size(), keep - done));
    int64_t got = source_->read_at(piece.offset + done, block.data(), want);
    if (got <= 0) {
      // A read error, or the file cut short meanwhile.
      failed_ = true;
      return false;
    }
    write(std::string_view(block.data(), static_cast<size_t>(got)));
    done += static_cast<uint64_t>(got);
  }
  if (piece.ends_in_crlf) write("\n");
  return true;
}
