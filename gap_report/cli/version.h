// Copyright 2026 The gap_report authors.
//
// The program's version, as the build sets it from the project's.

#ifndef GAP_REPORT_CLI_VERSION_H_
#define GAP_REPORT_CLI_VERSION_H_

#ifndef GAP_REPORT_VERSION
#error "GAP_REPORT_VERSION comes from the build (CMakeLists.txt)"
#endif

/// The version, "major.minor.patch".
inline constexpr char kGapReportVersion[] = GAP_REPORT_VERSION;

#endif  // GAP_REPORT_CLI_VERSION_H_
