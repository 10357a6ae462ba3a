// Copyright 2026 The gap_report authors.
//
// What differs between POSIX and Windows: opening and reading the day's log,
// and holding the console at the end of a run. Each platform has its own
// implementation file; CMakeLists.txt picks one.

#ifndef GAP_REPORT_PLATFORM_H_
#define GAP_REPORT_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "log_reader.h"
#include "report_buffer.h"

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

/// Writes the "press any key" line and waits until the operator has answered it.
void pause_console();

#endif  // GAP_REPORT_PLATFORM_H_
