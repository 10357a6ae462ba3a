// Copyright 2026 The gap_report authors.

#include "outputs/control_pictures.h"

#include "outputs/plain_bytes.h"
#include "outputs/windows_1252.h"

namespace {

/// Whether CSV writes `byte`, a control character other than the tab, as its
/// picture.
bool is_csv_control(unsigned char byte) {
  return (byte < 0x20 && byte != '\t') || byte == 0x7F;
}

/// Appends the picture of the control character `byte`: U+2400 and the byte
/// for those below the blank, U+2421 for DEL.
void append_control_picture(unsigned char byte, std::string* out) {
  *out += "\xE2\x90";
  *out += static_cast<char>(byte == 0x7F ? 0xA1 : 0x80 + byte);
}

}  // namespace

std::string with_control_pictures(std::string_view utf8) {
  std::string pictured;
  for (const char byte : utf8) {
    if (is_csv_control(static_cast<unsigned char>(byte))) {
      append_control_picture(static_cast<unsigned char>(byte), &pictured);
    } else {
      pictured += byte;
    }
  }
  return pictured;
}

void append_csv_log_text(std::string_view bytes, std::string* out) {
  while (!bytes.empty()) {
    const size_t run = plain_bytes::csv_text_run(bytes);
    out->append(bytes.data(), run);
    bytes.remove_prefix(run);
    if (bytes.empty()) break;
    const auto byte = static_cast<unsigned char>(bytes[0]);
    if (is_csv_control(byte)) {
      append_control_picture(byte, out);
    } else {
      append_windows_1252_as_utf8(bytes.substr(0, 1), out);
    }
    bytes.remove_prefix(1);
  }
}
