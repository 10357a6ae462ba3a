// Copyright 2026 The gap_report authors.

#include "runs/log_messages.h"

#include <cstdio>

#include "cli/command_line.h"
#include "platform/platform.h"

// say() builds the whole line first, then writes it in one call and flushes; say_message() strips
// one trailing line feed before handing its text on, because say() adds its own.
void say(const DayLog* log, std::string_view text) {
  std::string line = "gap_report: ";
  if (log != nullptr) line += log->shown_path() + ": ";
  line += text;
  line += '\n';
  write_error_message(line);
  std::fflush(stderr);
}

void say_message(const DayLog* log, const char* message) {
  if (log == nullptr) {
    std::fputs(message, stderr);
    return;
  }
  std::string_view text = message;
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  say(log, text);
}
