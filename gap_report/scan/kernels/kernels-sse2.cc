// Copyright 2026 The gap_report authors.
//
// The SSE2 kernel, the baseline's: the masks 16 bytes a step and the time
// check with SSE2, the time read in plain integers.

#include "scan/kernels/kernels-sse2.h"
#include "scan/kernels/kernel_target.h"
#include "scan/kernels/kernels-swar.h"

namespace kernels {
namespace sse2 {

using swar::take_time;

constexpr char kName[] = "sse2";
constexpr uint32_t kNeeds = kSse2;

#include "scan/kernels/scan_loop_generic.h"

}  // namespace sse2
}  // namespace kernels
