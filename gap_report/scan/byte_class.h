// Copyright 2026 The gap_report authors.
//
// The byte classes that the operator's answers and the log's lines share:
// both are cut at the same blanks and read the same decimal digits.

#ifndef GAP_REPORT_SCAN_BYTE_CLASS_H_
#define GAP_REPORT_SCAN_BYTE_CLASS_H_

/// A space, tab, line feed, vertical tab, form feed or carriage return. Takes
/// a byte as an unsigned char or EOF, which is no blank.
inline bool is_blank(int c) {
  return c == ' ' || static_cast<unsigned>(c - '\t') < 5u;  // \t \n \v \f \r
}

/// '0' to '9'. Takes a byte as an unsigned char or EOF, which is no digit.
inline bool is_digit(int c) {
  return static_cast<unsigned>(c - '0') < 10u;
}

#endif  // GAP_REPORT_SCAN_BYTE_CLASS_H_
