// Copyright 2026 The gap_report authors.

#include "platform/live_platform.h"

int64_t FlushingInput::read(char* buffer, size_t size) {
  if (before_wait && would_wait()) before_wait();
  return input_.read(buffer, size);
}
