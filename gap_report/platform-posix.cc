// Copyright 2026 The gap_report authors.

#include "platform.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>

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

// There is no command interpreter with a "pause" here, so this stands in for
// it: the same line, then one key press (no Enter needed, nothing echoed) when
// standard input is a terminal; no wait otherwise.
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
