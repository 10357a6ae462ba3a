// Copyright 2026 The gap_report authors.
//
// The plain kernel: all in 64-bit integer arithmetic.

#include "scan/kernels/kernels-swar.h"
#include "scan/kernels/kernel_target.h"

namespace kernels {
namespace swar {

constexpr char kName[] = "swar";
constexpr uint32_t kNeeds = 0;

#include "scan/kernels/scan_loop_generic.h"

}  // namespace swar
}  // namespace kernels
