// Copyright 2026 The gap_report authors.

#include "platform.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

LogFile::~LogFile() {
  if (handle_ >= 0) close(static_cast<int>(handle_));
}

bool LogFile::open(const std::string& path) {
  // O_NONBLOCK: opening a FIFO must not wait for a writer. Only a regular file
  // (a link to one included) is read as a log; a FIFO, a folder, a device or a
  // socket there would block, never end, or make no sense as one.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return false;
  }
  handle_ = fd;
  return true;
}

int64_t LogFile::read_at(uint64_t offset, char* buffer, size_t size) {
  for (;;) {
    ssize_t got = pread(static_cast<int>(handle_), buffer, size, static_cast<off_t>(offset));
    if (got >= 0) return got;
    if (errno != EINTR) return -1;
  }
}

bool LogFile::is_same_file(const std::string& path) const {
  struct stat open_file, named;
  return handle_ >= 0 && fstat(static_cast<int>(handle_), &open_file) == 0 &&
         stat(path.c_str(), &named) == 0 && open_file.st_dev == named.st_dev &&
         open_file.st_ino == named.st_ino;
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
  while (size > 0) {
    ssize_t put = pwrite(static_cast<int>(handle_), bytes, size, static_cast<off_t>(size_));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes += put;
    size -= static_cast<size_t>(put);
    size_ += static_cast<uint64_t>(put);
  }
  return true;
}

int64_t TempFileSpool::read_at(uint64_t offset, char* buffer, size_t size) {
  if (handle_ < 0) return 0;
  for (;;) {
    ssize_t got = pread(static_cast<int>(handle_), buffer, size, static_cast<off_t>(offset));
    if (got >= 0) return got;
    if (errno != EINTR) return -1;
  }
}

void TempFileSpool::clear() {
  // The space goes back to the disk at once; the file stays for the next line.
  if (handle_ >= 0 && ftruncate(static_cast<int>(handle_), 0) != 0) {
    close(static_cast<int>(handle_));
    handle_ = -1;
  }
  size_ = 0;
}

// There is no command interpreter with a "pause" here, so this stands in for
// it: the same line, then one key press (no Enter needed, nothing echoed) when
// standard input is a terminal; no wait otherwise.
// Standard output never translates line ends here.
RawStdout::RawStdout() = default;
RawStdout::~RawStdout() = default;

LineEnds RawStdout::line_ends() const {
  return LineEnds::kLf;
}

void pause_console() {
  std::fputs("Press any key to continue . . . ", stdout);
  std::fflush(stdout);
  struct termios saved;
  if (isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0) {
    struct termios raw = saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    char key;
    while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
    }
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  }
  std::fputs("\n", stdout);
  std::fflush(stdout);
}
