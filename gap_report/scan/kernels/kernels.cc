// Copyright 2026 The gap_report authors.

#include "scan/kernels/kernels.h"

#include <cpuid.h>

#include <cstdlib>

namespace kernels {

// Each kernel's file defines its kKernel.
namespace avx2 {
extern const Kernel kKernel;
}
namespace sse41 {
extern const Kernel kKernel;
}
namespace sse2 {
extern const Kernel kKernel;
}
namespace swar {
extern const Kernel kKernel;
}

const std::vector<const Kernel*>& all_kernels() {
  static const std::vector<const Kernel*> kernels = {&avx2::kKernel, &sse41::kKernel,
                                                     &sse2::kKernel, &swar::kKernel};
  return kernels;
}

uint32_t cpu_features() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return 0;
  uint32_t features = 0;
  if (edx & bit_SSE2) features |= kSse2;
  if (ecx & bit_SSSE3) features |= kSsse3;
  if (ecx & bit_SSE4_1) features |= kSse41;
  // AVX registers are only safe to use where the operating system saves
  // them with the rest of a thread's state: XCR0 says it does for the SSE
  // (bit 1) and AVX (bit 2) halves.
  bool avx_state = false;
  if ((ecx & bit_OSXSAVE) && (ecx & bit_AVX)) {
    unsigned xcr0_low = 0, xcr0_high = 0;
    __asm__("xgetbv" : "=a"(xcr0_low), "=d"(xcr0_high) : "c"(0));
    avx_state = (xcr0_low & 0x6) == 0x6;
  }
  if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) {
    if ((ebx & bit_AVX2) && avx_state) features |= kAvx2;
    if (ebx & bit_BMI) features |= kBmi1;
    if (ebx & bit_BMI2) features |= kBmi2;
  }
  return features;
}

bool is_supported(const Kernel& kernel) {
  static const uint32_t features = cpu_features();
  return (kernel.needs & ~features) == 0;
}

const Kernel* choose_kernel(std::string_view forced, std::string* error) {
  for (const Kernel* kernel : all_kernels()) {
    if (!forced.empty() && forced != kernel->name) continue;
    if (is_supported(*kernel)) return kernel;
    if (!forced.empty()) {
      *error = "this processor cannot run kernel '" + std::string(forced) + "'";
      return nullptr;
    }
  }
  std::string names;
  for (const Kernel* kernel : all_kernels())
    names += std::string(" ") + kernel->name;
  *error = "no kernel named '" + std::string(forced) + "' (there are:" + names + ")";
  return nullptr;
}

const Kernel* choose_kernel_from_environment(std::string* error) {
  const char* forced = std::getenv("GAP_REPORT_KERNEL");
  return choose_kernel(forced ? forced : "", error);
}

namespace {

const Kernel* used_kernel = nullptr;

}  // namespace

void use_kernel(const Kernel& kernel) {
  used_kernel = &kernel;
}

const Kernel& active_kernel() {
  if (used_kernel == nullptr) {
    std::string error;
    used_kernel = choose_kernel("", &error);  // the plainest needs nothing: never null
  }
  return *used_kernel;
}

const char* active_kernel_name() {
  return active_kernel().name;
}

}  // namespace kernels
