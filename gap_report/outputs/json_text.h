// Copyright 2026 The gap_report authors.
//
// Text as the body of a JSON string: UTF-8 text escaped, and the log's
// windows-1252 bytes escaped or turned into UTF-8.

#ifndef GAP_REPORT_OUTPUTS_JSON_TEXT_H_
#define GAP_REPORT_OUTPUTS_JSON_TEXT_H_

#include <cstddef>
#include <string_view>

#include "outputs/record_writer.h"

/// Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates).
bool is_valid_utf8(std::string_view text);

/// Appends UTF-8 `utf8` as the body of a JSON string.
void append_json_escaped(std::string_view utf8, RecordText* out);

/// The most bytes put_json_log_byte() writes.
inline constexpr size_t kMaxJsonByteText = 6;

/// Writes the log's windows-1252 `byte`, one a JSON string does not hold as
/// it stands, as its character in the body of a JSON string: escaped, or in
/// UTF-8. Returns the end.
char* put_json_log_byte(unsigned char byte, char* out);

/// Appends the log's windows-1252 `bytes` as the body of a JSON string.
void append_json_log_text(std::string_view bytes, RecordText* out);

#endif  // GAP_REPORT_OUTPUTS_JSON_TEXT_H_
