// Copyright 2026 The gap_report authors.
//
// The SSE4.1 kernel: the SSE2 masks and time check, the time read with
// SSSE3 and SSE4.1.

#include "scan/kernels/kernels-sse41.h"
#include "scan/kernels/kernel_target.h"
#include "scan/kernels/kernels-sse2.h"

// The scan, compiled for this kernel's instruction set. The other units'
// inline steps that it calls take the same set where they are inlined here,
// and keep the baseline elsewhere: their headers come before.
GAP_REPORT_TARGET_REGION("ssse3,sse4.1")

namespace kernels {
namespace sse41 {

using sse2::classify_64;
using sse2::find_byte;
using sse2::is_time_of_day;

constexpr char kName[] = "sse41";
constexpr uint32_t kNeeds = kSse2 | kSsse3 | kSse41;

#include "scan/kernels/scan_loop_generic.h"

}  // namespace sse41
}  // namespace kernels

GAP_REPORT_END_TARGET_REGION
