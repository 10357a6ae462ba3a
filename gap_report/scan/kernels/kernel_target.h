// Copyright 2026 The gap_report authors.
//
// How a kernel's file compiles the scan's loop (scan/kernels/scan_loop_generic.h) for its
// instruction set: the headers the loop builds on, which the file includes
// before it turns that set on, so that their inline functions, which
// baseline code calls too, are compiled for the baseline wherever they are
// not inlined; and the macros that turn it on.

#ifndef GAP_REPORT_SCAN_KERNELS_KERNEL_TARGET_H_
#define GAP_REPORT_SCAN_KERNELS_KERNEL_TARGET_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

#include "scan/carried_entry.h"
#include "scan/gap_rule.h"
#include "scan/kernel_types.h"
#include "scan/kernels/kernels.h"
#include "scan/log_entry.h"
#include "scan/log_reader.h"
#include "scan/log_scan.h"
#include "scan/per_unit_state.h"
#include "scan/report_buffer.h"
#include "scan/scan_observer.h"
#include "scan/silence_output.h"
#include "scan/text_report.h"
#include "scan/usual_line.h"

// GAP_REPORT_TARGET_REGION("set") ... GAP_REPORT_END_TARGET_REGION: the
// functions defined between them are compiled for that instruction set, with
// GCC or clang.
#define GAP_REPORT_PRAGMA(text) _Pragma(#text)
#if defined(__clang__)
#define GAP_REPORT_TARGET_REGION(set) \
  GAP_REPORT_PRAGMA(clang attribute push(__attribute__((target(set))), apply_to = function))
#define GAP_REPORT_END_TARGET_REGION GAP_REPORT_PRAGMA(clang attribute pop)
#else
#define GAP_REPORT_TARGET_REGION(set) \
  GAP_REPORT_PRAGMA(GCC push_options) GAP_REPORT_PRAGMA(GCC target(set))
#define GAP_REPORT_END_TARGET_REGION GAP_REPORT_PRAGMA(GCC pop_options)
#endif

#endif  // GAP_REPORT_SCAN_KERNELS_KERNEL_TARGET_H_
