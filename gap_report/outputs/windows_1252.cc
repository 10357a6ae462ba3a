// Copyright 2026 The gap_report authors.

#include "outputs/windows_1252.h"

#include "outputs/plain_bytes.h"

namespace {

constexpr unsigned char kFirstHighByte = 0x80;
constexpr unsigned char kFirstLatin1Byte = 0xA0;

/// The characters of windows-1252's bytes 0x80 to 0x9F; 0 where it has none.
constexpr char16_t kHighCharacters[kFirstLatin1Byte - kFirstHighByte] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

// Each byte gets a character: one without an entry in the table stands for its own value, as 0x81
// gives U+0081, while 0x80 gives U+20AC.
char32_t windows_1252_character(unsigned char byte) {
  if (byte < kFirstHighByte || byte >= kFirstLatin1Byte) return byte;  // as in Latin-1
  const char16_t character = kHighCharacters[byte - kFirstHighByte];
  return character == 0 ? byte : character;
}

// Writes one to four bytes without a terminating null and returns the position after the last, so
// `out` needs room for four. U+20AC takes the three-byte form: E2 82 AC. The character is not
// checked to be a valid code point.
char* write_utf8(char32_t character, char* out) {
  if (character < 0x80) {
    *out++ = static_cast<char>(character);
  } else if (character < 0x800) {
    *out++ = static_cast<char>(0xC0 | (character >> 6));
    *out++ = static_cast<char>(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (character >> 12));
    *out++ = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (character & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (character >> 18));
    *out++ = static_cast<char>(0x80 | ((character >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (character & 0x3F));
  }
  return out;
}

void append_utf8(char32_t character, std::string* out) {
  char utf8[4];
  out->append(utf8, static_cast<size_t>(write_utf8(character, utf8) - utf8));
}

// Takes turns between a run of ASCII, copied whole, and one byte that is converted. A pass with no
// ASCII still removes a byte, so the loop ends.
void append_windows_1252_as_utf8(std::string_view bytes, std::string* out) {
  while (!bytes.empty()) {
    // ASCII, most of a log, is the same in UTF-8.
    const size_t ascii = plain_bytes::ascii_run(bytes);
    out->append(bytes.data(), ascii);
    bytes.remove_prefix(ascii);
    // Input that ends in ASCII is used up here, and bytes[0] below needs a byte to read.
    if (bytes.empty()) break;
    append_utf8(windows_1252_character(static_cast<unsigned char>(bytes[0])), out);
    bytes.remove_prefix(1);
  }
}
