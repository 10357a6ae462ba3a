// Copyright 2026 The gap_report authors.
//
// The plain kernel: all in 64-bit integer arithmetic.

#include "kernels-swar.h"
#include "kernels-generic.h"

namespace kernels {
namespace swar {

constexpr char kName[] = "swar";
constexpr uint32_t kNeeds = 0;

#include "kernels-generic.inc"

}  // namespace swar
}  // namespace kernels
