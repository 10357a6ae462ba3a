// Copyright 2026 The gap_report authors.

#include "cli/console.h"

#include <cstdio>

#include "platform/platform.h"

// Serves bytes put back before new input, last put back first, and carries the dialogue over
// stdio. A failed write or flush is remembered, so failed() stays true afterwards.
int Console::get() {
  if (pending_.empty()) return read_byte();
  unsigned char c = static_cast<unsigned char>(pending_.back());
  pending_.pop_back();
  return c;
}

void StdioConsole::write(std::string_view text) {
  if (!write_to_stdout(text)) failed_ = true;
}

void StdioConsole::flush() {
  if (std::fflush(stdout) != 0) failed_ = true;
}

bool StdioConsole::failed() const {
  return failed_ || std::ferror(stdout);
}

int StdioConsole::read_byte() {
  return std::getc(stdin);
}
