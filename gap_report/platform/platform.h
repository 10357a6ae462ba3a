// Copyright 2026 The gap_report authors.
//
// What differs between POSIX and Windows: the program's arguments and
// standard streams, opening and reading the day's log, telling whether two
// names are one file, reading standard input, the temporary file of a long
// line read from it, writing a file whole or not at all, and holding the
// console at the end of a run. Each platform has its own implementation file;
// CMakeLists.txt picks one.
//
// Paths are UTF-8 inside the program; on Windows they become UTF-16 at the
// system call, so that no name passes through the ANSI code page.

#ifndef GAP_REPORT_PLATFORM_PLATFORM_H_
#define GAP_REPORT_PLATFORM_PLATFORM_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scan/log_reader.h"
#include "scan/report_buffer.h"
#include "scan/stream_source.h"

/// Makes sure that standard input, output and error are open, so that no file
/// the program opens can take their place: a closed one is opened on the null
/// device, for reading only, so that writes to it still fail. Run first.
void hold_standard_streams();
/// Whether the program was started with its standard input closed: no log
/// can be read from it.
bool standard_input_closed();

/// Makes an interrupt (Ctrl-C, Ctrl-Break) or a termination end the program
/// at once with the status that tells so: never as a success. Run first.
void end_on_interrupts();

/// The arguments after the program's name, in UTF-8 (on Windows from the
/// UTF-16 command line; `argv` is then not used).
std::vector<std::string> program_arguments(int argc, char** argv);

/// Writes a message that may show a path or an argument on standard error:
/// on a Windows console as its characters, elsewhere as UTF-8 bytes.
void write_error_message(std::string_view text);

/// Writes `text` to standard output as it stands; false when not all of it
/// could be written.
inline bool write_to_stdout(std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
}

/// What tells one file from another, whatever the names it has: the device
/// and inode, or the volume and file index on Windows. Where the volume of a
/// file cannot be told (Wine, for a standard stream it was given), the index
/// alone tells.
struct FileId {
  uint64_t volume = 0;
  uint64_t index = 0;
  bool volume_known = true;
  bool operator==(const FileId& other) const {
    return index == other.index && (volume == other.volume || !volume_known || !other.volume_known);
  }
};

/// The file that `path` names, links followed; empty where there is none.
std::optional<FileId> file_id_of_path(const std::string& path);

/// The same for a regular file only: empty for a folder or a device too.
std::optional<FileId> regular_file_id(const std::string& path);

enum class StandardStream { kInput, kOutput };

/// The file on disk that a standard stream reads or writes; empty for a pipe,
/// a terminal or a device.
std::optional<FileId> file_id_of_stream(StandardStream stream);

/// Reads up to `size` bytes at `offset` of an open file: `handle` is its
/// descriptor on POSIX, its HANDLE on Windows. The count read, 0 at its end,
/// -1 on a read error; a signal that interrupts the read does not end it.
int64_t read_handle_at(intptr_t handle, uint64_t offset, char* buffer, size_t size);

/// How the bytes of a path name a file.
enum class PathBytes {
  kUtf8,    ///< an argument's path
  kSystem,  ///< the dialogue's: the bytes typed, as the system's byte calls take them
};

/// Opens `path` for reading, without waiting and without locking it against
/// other readers, writers, renames or deletes: its handle (as
/// read_handle_at() takes it), or -1 with `failure` saying why in a few words
/// the same on every platform: "no such file", "a folder", "not a regular
/// file", "no permission", or the system's own. Anything but a regular file
/// (a folder, a FIFO, a device, a socket) counts as a file that cannot be
/// opened.
intptr_t open_regular_file(const std::string& path, PathBytes bytes, std::string* failure);

/// A log file open for reading. The equipment may go on writing it meanwhile:
/// it is opened without locking it against other readers or writers.
class LogFile : public LogSource {
 public:
  LogFile() = default;
  ~LogFile() override;
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  using PathBytes = ::PathBytes;

  /// Opens `path` for reading, as open_regular_file().
  bool open(const std::string& path, PathBytes bytes = PathBytes::kUtf8);

  /// Reads what the file holds at `offset`. A file found shorter than
  /// `offset` has been cut while it was read: that is a read error.
  int64_t read_at(uint64_t offset, char* buffer, size_t size) override;

  /// The open file; empty when none is open.
  std::optional<FileId> id() const;

  /// Why the last open() failed, in a few words the same on every platform:
  /// "no such file", "a folder", "not a regular file", "no permission", or
  /// the system's own.
  const std::string& open_failure() const { return open_failure_; }

 private:
  intptr_t handle_ = -1;
  std::string open_failure_;
};

/// A file written whole or not at all. The bytes go into a new file beside
/// it, which takes the name when commit() is called, so that an existing file
/// is only ever replaced by a complete one. A device (the null device, a
/// terminal) is refused; a FIFO is written as a stream, and refused when
/// nothing reads it.
class WholeFileWriter {
 public:
  WholeFileWriter() = default;
  ~WholeFileWriter();
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;

  bool open(const std::string& path);
  /// False once a write has failed.
  bool write(std::string_view bytes);
  /// Puts the file in place. False, with nothing replaced, if any of it failed.
  bool commit();

 private:
  void discard();

  intptr_t handle_ = -1;
  std::string path_;
  std::string temporary_path_;  ///< Empty when writing a stream in place.
  bool failed_ = false;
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

/// Writes the "press any key" line and waits until the operator has answered
/// it. The terminal's settings come back however the wait ends: a key, the
/// end of the input, an interrupt or a termination signal.
void pause_console();

#endif  // GAP_REPORT_PLATFORM_PLATFORM_H_
