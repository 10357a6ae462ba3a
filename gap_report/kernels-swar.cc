// Copyright 2026 The gap_report authors.
//
// The plain kernel: all in 64-bit integer arithmetic.

#include "kernels-swar.h"
#include "kernel_target.h"

namespace kernels {
namespace swar {

constexpr char kName[] = "swar";
constexpr uint32_t kNeeds = 0;

#include "scan_loop.inc"

}  // namespace swar
}  // namespace kernels
