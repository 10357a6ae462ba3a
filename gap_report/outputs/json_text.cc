// Copyright 2026 The gap_report authors.

#include "outputs/json_text.h"

#include <cstdio>
#include <cstring>

#include "outputs/control_pictures.h"
#include "outputs/plain_bytes.h"
#include "outputs/windows_1252.h"

using plain_bytes::json_plain_run;

// Turns UTF-8 or the log's windows-1252 bytes into the body of a JSON string. Both appenders copy
// each run found by json_plain_run() in one go, then deal singly with the byte that stopped it.
// append_json_escaped() does not check its input; is_valid_utf8() is the separate test for that.
static_assert(kMaxJsonByteText <= kMaxLogByteText, "a log's byte fits its room");

bool is_valid_utf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    // The lead byte gives the length. 0xC0 and 0xC1 could start only overlong forms, 0xF5 and up
    // only characters beyond U+10FFFF, and 0x80 to 0xBF are continuation bytes, so none of them
    // may lead.
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t size;
    char32_t character;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead < 0xE0) {
      size = 2;
      character = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      size = 3;
      character = lead & 0x0F;
    } else if (lead >= 0xF0 && lead < 0xF5) {
      size = 4;
      character = lead & 0x07;
    } else {
      return false;
    }
    // Checked before the loop below reads ahead, so a character cut short at the end is refused.
    if (text.size() - i < size) return false;
    for (size_t k = 1; k < size; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      character = character << 6 | (next & 0x3F);
    }
    // The lead byte alone does not rule out every bad form: E0 80 80 decodes to 0, below 0x800,
    // and ED A0 80 to the surrogate 0xD800.
    const char32_t smallest = size == 2 ? 0x80 : size == 3 ? 0x800 : 0x10000;
    if (character < smallest || character > 0x10FFFF ||
        (character >= 0xD800 && character < 0xE000)) {
      return false;
    }
    i += size;
  }
  return true;
}

void append_json_escaped(std::string_view utf8, RecordText* out) {
  for (size_t i = 0; i < utf8.size(); ++i) {
    const size_t run = json_plain_run(utf8.substr(i));
    out->append(utf8.data() + i, run);
    i += run;
    if (i == utf8.size()) break;
    const auto byte = static_cast<unsigned char>(utf8[i]);
    // A C1 control is two bytes in UTF-8, 0xC2 then 0x80 to 0x9F.
    const bool c1 =
        byte == 0xC2 && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) < 0xA0;
    if (byte == '"' || byte == '\\') {
      *out += '\\';
      *out += static_cast<char>(byte);
    } else if (byte == '\n') {
      *out += "\\n";
    } else if (byte == '\r') {
      *out += "\\r";
    } else if (byte == '\t') {
      *out += "\\t";
    } else if (byte < 0x20 || byte == 0x7F || c1) {
      const unsigned code = c1 ? static_cast<unsigned char>(utf8[++i]) : byte;
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", code);
      *out += escape;
    } else {
      *out += static_cast<char>(byte);
    }
  }
}

char* put_json_log_byte(unsigned char byte, char* out) {
  const char32_t character = windows_1252_character(byte);
  if (character == '"' || character == '\\') {
    *out++ = '\\';
    *out++ = static_cast<char>(character);
  } else if (character == '\n' || character == '\r' || character == '\t') {
    *out++ = '\\';
    *out++ = character == '\n' ? 'n' : character == '\r' ? 'r' : 't';
  } else if (is_control_character(character)) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    std::memcpy(out, "\\u00", 4);
    // Control characters lie below U+0100, so two digits are enough: 0x1B gives "1" and "b".
    out[4] = kHexDigits[character >> 4];
    out[5] = kHexDigits[character & 0xF];
    out += 6;
  } else {
    out = write_utf8(character, out);
  }
  return out;
}

void append_json_log_text(std::string_view bytes, RecordText* out) {
  while (!bytes.empty()) {
    const size_t run = json_plain_run(bytes);
    out->append(bytes.data(), run);
    bytes.remove_prefix(run);
    if (bytes.empty()) break;
    // Room is asked for the longest form, and only what was written is committed.
    char* at = out->room_for(kMaxJsonByteText);
    out->commit_to(put_json_log_byte(static_cast<unsigned char>(bytes[0]), at));
    bytes.remove_prefix(1);
  }
}
