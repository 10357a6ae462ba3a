// Copyright 2026 The gap_report authors.
//
// The byte kernels of the scan: the blanks and line feeds among 64 bytes of
// the log, and the check and reading of a time written hh:mm:ss'mmm. Each has
// a body per instruction set in its own file (kernels-avx2.h, kernels-sse41.h,
// kernels-sse2.h and the plain 64-bit kernels-swar.h); this header chooses
// the fastest the build's flags allow, and is the one place that does.
//
// The bodies are inline, in headers: the reader and the parser call them once
// or twice a line, and a call would cost more than some of them.

#ifndef GAP_REPORT_KERNELS_H_
#define GAP_REPORT_KERNELS_H_

#include <cstdint>

#include "kernels-common.h"
#include "kernels-swar.h"
#if defined(__SSE2__)
#include "kernels-sse2.h"
#endif
#if defined(__SSSE3__) && defined(__SSE4_1__)
#include "kernels-sse41.h"
#endif
#if defined(__AVX2__)
#include "kernels-avx2.h"
#endif

namespace kernels {

#if defined(__AVX2__)
using avx2::classify_64;
#elif defined(__SSE2__)
using sse2::classify_64;
#else
using swar::classify_64;
#endif

#if defined(__SSE2__)
using sse2::is_time_of_day;
#else
using swar::is_time_of_day;
#endif

#if defined(__SSSE3__) && defined(__SSE4_1__)
using sse41::take_time;
#else
using swar::take_time;
#endif

}  // namespace kernels

#endif  // GAP_REPORT_KERNELS_H_
