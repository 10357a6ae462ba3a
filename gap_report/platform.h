// Copyright 2026 The gap_report authors.
//
// What differs between POSIX and Windows: opening and reading the day's log,
// reading standard input, the temporary file of a long line read from it, and
// holding the console at the end of a run. Each platform has its own
// implementation file; CMakeLists.txt picks one.

#ifndef GAP_REPORT_PLATFORM_H_
#define GAP_REPORT_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "log_reader.h"
#include "report_buffer.h"
#include "stream_source.h"

/// A log file open for reading. The equipment may go on writing it meanwhile:
/// it is opened without locking it against other readers or writers.
class LogFile : public LogSource {
 public:
  LogFile() = default;
  ~LogFile() override;
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  /// Opens `path` for reading, without waiting. Anything but a regular file
  /// (a folder, a FIFO, a device, a socket) counts as a file that cannot be
  /// opened.
  bool open(const std::string& path);

  int64_t read_at(uint64_t offset, char* buffer, size_t size) override;

  /// Whether `path` names the open file itself, under any name or link.
  bool is_same_file(const std::string& path) const;

 private:
  intptr_t handle_ = -1;
};

/// For as long as it lives, standard output writes the bytes it is given as
/// they are, where it would otherwise turn each LF into CR LF (Windows): the
/// report then ends its lines in CR LF itself, without the runtime's byte by
/// byte translation.
class RawStdout {
 public:
  RawStdout();
  ~RawStdout();
  RawStdout(const RawStdout&) = delete;
  RawStdout& operator=(const RawStdout&) = delete;

  /// How the report's lines must end to read as the platform's text does.
  LineEnds line_ends() const;
};

/// Standard input, read as it comes, byte for byte.
class StandardInput : public ByteStream {
 public:
  int64_t read(char* buffer, size_t size) override;
};

/// A spool in a temporary file that only this process can reach and that
/// goes when it ends. The file is made when the first bytes are kept.
class TempFileSpool : public Spool {
 public:
  TempFileSpool() = default;
  ~TempFileSpool() override;
  TempFileSpool(const TempFileSpool&) = delete;
  TempFileSpool& operator=(const TempFileSpool&) = delete;

  bool append(const char* bytes, size_t size) override;
  int64_t read_at(uint64_t offset, char* buffer, size_t size) override;
  void clear() override;

 private:
  bool create();

  intptr_t handle_ = -1;
  uint64_t size_ = 0;
};

/// Whether "/?" asks for a program's help, as it does on Windows.
bool slash_asks_for_help();

/// Writes the "press any key" line and waits until the operator has answered it.
void pause_console();

#endif  // GAP_REPORT_PLATFORM_H_
