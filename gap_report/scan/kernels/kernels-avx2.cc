// Copyright 2026 The gap_report authors.
//
// The AVX2 kernel: its masks 32 bytes a step, the time checked with SSE2
// and read with SSE4.1, the scan with BMI's bit scans.

#include "scan/kernels/kernels-avx2.h"
#include "scan/kernels/kernel_target.h"
#include "scan/kernels/kernels-sse2.h"
#include "scan/kernels/kernels-sse41.h"

// The scan, compiled for this kernel's instruction set. The other units'
// inline steps that it calls take the same set where they are inlined here,
// and keep the baseline elsewhere: their headers come before.
GAP_REPORT_TARGET_REGION("avx2,bmi,bmi2")

namespace kernels {
namespace avx2 {

using sse2::is_time_of_day;
using sse41::take_time;

constexpr char kName[] = "avx2";
constexpr uint32_t kNeeds = kSse2 | kSsse3 | kSse41 | kAvx2 | kBmi1 | kBmi2;

#include "scan/kernels/scan_loop_generic.h"

}  // namespace avx2
}  // namespace kernels

GAP_REPORT_END_TARGET_REGION
