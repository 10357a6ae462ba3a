// Copyright 2026 The gap_report authors.

#include "platform/platform.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

/// Writes all of `size` bytes to `fd`, at its offset. False on an error.
bool write_all(int fd, const char* bytes, size_t size) {
  while (size > 0) {
    ssize_t put = ::write(fd, bytes, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

FileId file_id_of(const struct stat& st) {
  FileId id;
  id.volume = static_cast<uint64_t>(st.st_dev);
  id.index = static_cast<uint64_t>(st.st_ino);
  return id;
}

}  // namespace

int64_t read_handle_at(intptr_t handle, uint64_t offset, char* buffer, size_t size) {
  // pread() goes on where a signal interrupted it.
  for (;;) {
    ssize_t got = pread(static_cast<int>(handle), buffer, size, static_cast<off_t>(offset));
    if (got >= 0) return got;
    if (errno != EINTR) return -1;
  }
}

namespace {

bool input_was_closed = false;

}  // namespace

void hold_standard_streams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    if (fd == STDIN_FILENO) input_was_closed = true;
    // Read-only: a report written to a closed output still fails.
    int null_device = ::open("/dev/null", O_RDONLY);
    if (null_device >= 0 && null_device != fd) {
      dup2(null_device, fd);
      close(null_device);
    }
  }
}

bool standard_input_closed() {
  return input_was_closed;
}

// The signals' own ends are those: a shell reports 128 and the signal's number.
void end_on_interrupts() {}

std::vector<std::string> program_arguments(int argc, char** argv) {
  return std::vector<std::string>(argv + 1, argv + argc);
}

void write_error_message(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
}

std::optional<FileId> file_id_of_path(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return std::nullopt;
  return file_id_of(st);
}

std::optional<FileId> regular_file_id(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return file_id_of(st);
}

std::optional<FileId> file_id_of_stream(StandardStream stream) {
  struct stat st;
  int fd = stream == StandardStream::kInput ? STDIN_FILENO : STDOUT_FILENO;
  if (fstat(fd, &st) != 0) return std::nullopt;
  return file_id_of(st);
}

LogFile::~LogFile() {
  if (handle_ >= 0) close(static_cast<int>(handle_));
}

intptr_t open_regular_file(const std::string& path, PathBytes, std::string* failure) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer. Only a regular file
  // (a link to one included) is read as a log; a FIFO, a folder, a device or a
  // socket there would block, never end, or make no sense as one.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    *failure = errno == ENOENT || errno == ENOTDIR ? "no such file"
               : errno == EACCES || errno == EPERM ? "no permission"
                                                   : std::strerror(errno);
    return -1;
  }
  struct stat st = {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *failure = S_ISDIR(st.st_mode) ? "a folder" : "not a regular file";
    close(fd);
    return -1;
  }
  return fd;
}

bool LogFile::open(const std::string& path, PathBytes bytes) {
  handle_ = open_regular_file(path, bytes, &open_failure_);
  return handle_ != -1;
}

int64_t LogFile::read_at(uint64_t offset, char* buffer, size_t size) {
  const int fd = static_cast<int>(handle_);
  int64_t got = read_handle_at(fd, offset, buffer, size);
  if (got != 0) return got;
  // The end of the file, or a file cut below what was read before.
  struct stat st;
  if (fstat(fd, &st) != 0 || static_cast<uint64_t>(st.st_size) < offset) return -1;
  return 0;
}

std::optional<FileId> LogFile::id() const {
  struct stat st;
  if (handle_ < 0 || fstat(static_cast<int>(handle_), &st) != 0) return std::nullopt;
  return file_id_of(st);
}

WholeFileWriter::~WholeFileWriter() {
  discard();
}

bool WholeFileWriter::open(const std::string& path) {
  path_ = path;
  struct stat st;
  const bool exists = stat(path.c_str(), &st) == 0;
  if (exists && S_ISFIFO(st.st_mode)) {
    // Written as it goes; without a reader the open fails at once.
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    handle_ = fd;
    return true;
  }
  if (exists && !S_ISREG(st.st_mode)) return false;  // a device, a folder, a socket
  // A link is followed: the file it names is the one replaced.
  struct stat link;
  if (exists && lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    char* target = realpath(path.c_str(), nullptr);
    if (target == nullptr) return false;
    path_ = target;
    std::free(target);
  }
  const size_t slash = path_.rfind('/');
  temporary_path_ = (slash == std::string::npos ? std::string() : path_.substr(0, slash + 1)) +
                    ".gap_report.XXXXXX";
  int fd = mkostemp(temporary_path_.data(), O_CLOEXEC);
  if (fd < 0) {
    temporary_path_.clear();
    return false;
  }
  handle_ = fd;
  // The mode a new file gets, or the one the replaced file had.
  mode_t mode = exists ? st.st_mode & 07777 : 0;
  if (!exists) {
    mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  if (fchmod(fd, mode) != 0) failed_ = true;
  return true;
}

bool WholeFileWriter::write(std::string_view bytes) {
  if (!failed_ && !write_all(static_cast<int>(handle_), bytes.data(), bytes.size())) failed_ = true;
  return !failed_;
}

bool WholeFileWriter::commit() {
  if (handle_ < 0) return false;
  if (close(static_cast<int>(handle_)) != 0) failed_ = true;
  handle_ = -1;
  if (temporary_path_.empty()) return !failed_;
  if (failed_ || rename(temporary_path_.c_str(), path_.c_str()) != 0) {
    discard();
    return false;
  }
  temporary_path_.clear();
  return true;
}

void WholeFileWriter::discard() {
  if (handle_ >= 0) close(static_cast<int>(handle_));
  handle_ = -1;
  if (!temporary_path_.empty()) unlink(temporary_path_.c_str());
  temporary_path_.clear();
}

bool slash_asks_for_help() {
  return false;
}

int64_t StandardInput::read(char* buffer, size_t size) {
  for (;;) {
    ssize_t got = ::read(STDIN_FILENO, buffer, size);
    if (got >= 0) return got;
    if (errno != EINTR) return -1;
  }
}

TempFileSpool::~TempFileSpool() {
  if (handle_ >= 0) close(static_cast<int>(handle_));
}

bool TempFileSpool::create() {
  const char* dir = std::getenv("TMPDIR");
  std::string path = dir != nullptr && *dir != '\0' ? dir : "/tmp";
  path += "/gap_report.XXXXXX";
  // mkostemp makes a new file that only this user may open; with its name
  // gone at once, nothing else can reach it.
  int fd = mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) return false;
  unlink(path.c_str());
  handle_ = fd;
  return true;
}

bool TempFileSpool::append(const char* bytes, size_t size) {
  if (handle_ < 0 && !create()) return false;
  // The file is only ever written at its end.
  if (!write_all(static_cast<int>(handle_), bytes, size)) return false;
  size_ += size;
  return true;
}

int64_t TempFileSpool::read_at(uint64_t offset, char* buffer, size_t size) {
  if (handle_ < 0) return 0;
  return read_handle_at(handle_, offset, buffer, size);
}

void TempFileSpool::clear() {
  // The space goes back to the disk at once; the file stays for the next line.
  if (handle_ >= 0 && (ftruncate(static_cast<int>(handle_), 0) != 0 ||
                       lseek(static_cast<int>(handle_), 0, SEEK_SET) != 0)) {
    close(static_cast<int>(handle_));
    handle_ = -1;
  }
  size_ = 0;
}

// Standard output never translates line ends here.
RawStdout::RawStdout() = default;
RawStdout::~RawStdout() = default;

LineEnds RawStdout::line_ends() const {
  return LineEnds::kLf;
}

namespace {

/// The terminal's settings while the pause has changed them.
struct termios saved_terminal;

/// An interrupt or a termination during the pause: the terminal gets its
/// settings back, then the signal ends the program as it would have.
void restore_terminal_and_end(int signal_number) {
  tcsetattr(STDIN_FILENO, TCSANOW, &saved_terminal);
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

}  // namespace

// There is no command interpreter with a "pause" here, so this stands in for
// it: the same line, then one key press (no Enter needed, nothing echoed) when
// standard input is a terminal; no wait otherwise.
void pause_console() {
  std::fputs("Press any key to continue . . . ", stdout);
  std::fflush(stdout);
  if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved_terminal) == 0) {
    struct sigaction restore = {};
    restore.sa_handler = restore_terminal_and_end;
    sigemptyset(&restore.sa_mask);
    struct sigaction before[sizeof kEndingSignals / sizeof kEndingSignals[0]];
    for (size_t i = 0; i < sizeof kEndingSignals / sizeof kEndingSignals[0]; ++i) {
      // A signal the program was started to ignore stays ignored.
      sigaction(kEndingSignals[i], nullptr, &before[i]);
      if (before[i].sa_handler != SIG_IGN) sigaction(kEndingSignals[i], &restore, nullptr);
    }
    struct termios raw = saved_terminal;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    char key;
    while (::read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_terminal);
    for (size_t i = 0; i < sizeof kEndingSignals / sizeof kEndingSignals[0]; ++i)
      sigaction(kEndingSignals[i], &before[i], nullptr);
  }
  std::fputs("\n", stdout);
  std::fflush(stdout);
}
