// Copyright 2026 The gap_report authors.
//
// The byte kernels of the scan, one per instruction set, behind one small
// interface: the blanks and line feeds among 64 bytes of the log, the check
// and reading of a time written hh:mm:ss'mmm, and the scan itself, compiled
// once for each kernel (scan/kernels/scan_loop_generic.h) so that the hot loop calls its
// kernel's bodies inline. The kernel is chosen once, at start-up, from what
// the processor has; GAP_REPORT_KERNEL=<name> in the environment forces one.
//
// Each kernel is compiled for its own instruction set in its own file
// (kernels-avx2.cc, kernels-sse41.cc, kernels-sse2.cc, kernels-swar.cc); the
// rest of the program, this choice included, for the build's baseline.

#ifndef GAP_REPORT_SCAN_KERNELS_KERNELS_H_
#define GAP_REPORT_SCAN_KERNELS_KERNELS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scan/kernel_types.h"

class CarriedEntry;
class GapRule;
class LogReader;
class ScanObserver;
class SilenceOutput;
class TextReport;
struct LogEntry;
struct Piece;
struct ScanState;

namespace kernels {

/// What a processor may have that a kernel needs.
enum CpuFeature : uint32_t {
  kSse2 = 1u << 0,
  kSsse3 = 1u << 1,
  kSse41 = 1u << 2,
  kAvx2 = 1u << 3,  ///< and the operating system saves the AVX registers
  kBmi1 = 1u << 4,
  kBmi2 = 1u << 5,
};

/// One kernel: the bodies the reader calls, and the scan compiled with them.
struct Kernel {
  const char* name;
  uint32_t needs;  ///< CpuFeature bits

  /// The blanks and line feeds among 64 bytes (scan/kernel_types.h), for the
  /// reader's lines that end past the scan's look.
  ByteMasks (*classify_64)(const unsigned char* at);
  /// memchr(), for the reader's refills.
  const unsigned char* (*find_byte)(const unsigned char* at, size_t size, unsigned char byte);

  /// scan_log() (log_scan.h) to the text report.
  bool (*scan_to_text)(LogReader* log, const GapRule& rule, ScanState* state, TextReport* output,
                       ScanObserver* observer);
  /// scan_log() (log_scan.h) to any other output.
  bool (*scan_to_output)(LogReader* log, const GapRule& rule, ScanState* state,
                         SilenceOutput* output, ScanObserver* observer);

#ifdef GAP_REPORT_TEST_HOOKS
  /// For the tests alone, which hold each step of the scan's loop to a plain
  /// reading: the program reaches these only inlined into the scan, and is
  /// built without them.
  struct ForTests {
    /// The check and the reading of hh:mm:ss'mmm (scan/kernel_types.h).
    bool (*is_time_of_day)(const unsigned char* t);
    int32_t (*take_time)(const unsigned char* t, TimeOfDay* time);
    /// The next line of `log`, or false at its end: the scan's read.
    bool (*next_piece)(LogReader* log, Piece* piece);
    /// Updates `entry` from a line held whole: the scan's parse, by the fast
    /// path where the line has the usual shape (usual_line.h).
    bool (*parse_line)(std::string_view line, LogEntry* entry);
    /// Updates the carried entry from the piece `next_piece` gave, reading a
    /// line that is not whole to its end: the scan's parse.
    bool (*parse_piece)(LogReader* log, Piece* piece, CarriedEntry* entry);
  } for_tests;
#endif
};

/// Every kernel, the fastest first; the last needs nothing.
const std::vector<const Kernel*>& all_kernels();

/// The CpuFeature bits of the processor this runs on.
uint32_t cpu_features();

/// Whether the processor this runs on has all that `kernel` needs.
bool is_supported(const Kernel& kernel);

/// The kernel named `forced` if that is not empty, else the fastest this
/// processor supports. Null, with `error` saying why, for a name that no
/// kernel has or one this processor does not support.
const Kernel* choose_kernel(std::string_view forced, std::string* error);

/// choose_kernel() for the name GAP_REPORT_KERNEL holds, if it is set.
const Kernel* choose_kernel_from_environment(std::string* error);

/// Makes `kernel` the one that scans and readers use from now on (main()
/// chooses it at start-up).
void use_kernel(const Kernel& kernel);

/// The kernel use_kernel() set; until then, the fastest this processor
/// supports.
const Kernel& active_kernel();

/// active_kernel().name.
const char* active_kernel_name();

}  // namespace kernels

#endif  // GAP_REPORT_SCAN_KERNELS_KERNELS_H_
