// Copyright 2026 The gap_report authors.
//
// The log's bytes as characters. The equipment writes no character set
// anywhere; its logs are read as windows-1252 (Western European), the code
// page of the operators' machines, by the page and the records alike.

#ifndef GAP_REPORT_OUTPUTS_WINDOWS_1252_H_
#define GAP_REPORT_OUTPUTS_WINDOWS_1252_H_

#include <string>
#include <string_view>

/// The Unicode character of a windows-1252 byte. The five bytes it leaves
/// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the C1 control
/// characters of the same value, so that no byte is lost.
char32_t windows_1252_character(unsigned char byte);

/// Whether `character` is a C0 or C1 control character, or DEL.
inline bool is_control_character(char32_t character) {
  return character < 0x20 || (character >= 0x7F && character < 0xA0);
}

/// Writes `character` in UTF-8 at `out`, at most 4 bytes, and returns the end.
char* write_utf8(char32_t character, char* out);

/// Appends `character` to `out` in UTF-8.
void append_utf8(char32_t character, std::string* out);

/// Appends the windows-1252 `bytes` to `out` in UTF-8.
void append_windows_1252_as_utf8(std::string_view bytes, std::string* out);

#endif  // GAP_REPORT_OUTPUTS_WINDOWS_1252_H_
