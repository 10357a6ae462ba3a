// Copyright 2026 The gap_report authors.

#include "console.h"

#include <cstdio>

// Serves pending bytes first, the last one stored coming out first, then reads new ones;
// StdioConsole supplies these from standard input.
int Console::get() {
  if (pending_.empty()) return read_byte();
  unsigned char c = static_cast<unsigned char>(pending_.back());
  pending_.pop_back();
  return c;
}

void StdioConsole::write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
}

void StdioConsole::flush() {
  std::fflush(stdout);
}

int StdioConsole::read_byte() {
  return std::getc(stdin);
}
