// Copyright 2026 The gap_report authors.
//
// make_log: writes a seeded, reproducible equipment log for benchmarking gap_report.
//
// A normal line looks like
//   EQP 10:20:30'045 MOTOR RUN OK seq=123
// and the times rise through one day, starting at 00:00:00'001 or later. Most steps are a
// few milliseconds (scaled so that the requested size stays inside 23:59:59'999); a rare
// "silence" of 30 s to 10 min stands for the equipment being idle, some of them exactly
// 30'000 or 30'001 ms to sit on either side of a 30 s threshold, and some of them end in a
// START line (the third word is START), which gap_report must not report.
// Mixed in are the lines a real log has: blank lines, comment and banner lines, alarm lines
// without a time, lines whose time lacks the seconds or the milliseconds, lines with fewer
// than three words after the time, tab-separated and indented lines, unpadded numbers and
// some CRLF endings. Every such line leaves the fields it does not supply as they were on
// the line before, so those make gap_report's carry-over of fields visible.
//
// With --units N the unit word of the lines, the first word after a whole time, is instead
// one of N names (U0, U1, ...) drawn from a second PRNG, so that the log is otherwise the
// same: the same times, silences and odd lines, the same draws of the first.
//
// With --huge the output is instead a two-line log whose second line is one huge line
// without a line feed, for measuring how much memory gap_report needs for a long line.
//
// The generator uses its own PRNG and integer mappings (no <random> distributions), so the
// same seed gives the same bytes with any standard library.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: make_log --size SIZE --out PATH [--seed N] [--units N]\n"
    "       make_log --size SIZE --out PATH --huge rest|word1|tail3\n"
    "\n"
    "Writes a reproducible equipment log of at most SIZE bytes to PATH ('-' for stdout),\n"
    "ending at the last whole line that fits.\n"
    "\n"
    "  --size SIZE  bytes, with an optional K, M or G suffix (powers of 1024), e.g. 256M\n"
    "  --out PATH   output file, or '-' for standard output\n"
    "  --seed N     PRNG seed (default 1); the same seed and size give the same bytes\n"
    "  --units N    name the unit of each line, the first word after its time, by one of\n"
    "               N names, U0 to U<N-1> (N at most 1000000), drawn at random from the\n"
    "               seed; the rest of the log stays as without --units\n"
    "  --huge KIND  instead write exactly SIZE bytes as one normal line followed by a\n"
    "               single huge line without a line feed, stamped one second later (so\n"
    "               it is reported at threshold 0). KIND says where the bulk is:\n"
    "                 rest   words after the third word (ignored by the parser)\n"
    "                 word1  one huge first word before the time\n"
    "                 tail3  one huge third word after the time\n";

/// Last stamp of the day; the generated times never pass it.
constexpr uint32_t kDayEndMs = 24u * 3600000u - 1u;

/// splitmix64: small, fast and the same everywhere.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}

  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  /// Uniform in [0, n) for n > 0 (multiply-shift; the bias is far below what matters here).
  uint32_t below(uint32_t n) {
    return static_cast<uint32_t>(((next() >> 32) * static_cast<uint64_t>(n)) >> 32);
  }

  /// True with probability num / den.
  bool chance(uint32_t num, uint32_t den) { return below(den) < num; }

 private:
  uint64_t state_;
};

/// Output buffer written in big blocks; numbers and words are appended by hand.
class Out {
 public:
  explicit Out(std::FILE* file) : file_(file), buf_(kBlock + kSlack) {}

  void put(char c) { buf_[len_++] = c; }
  void put(std::string_view s) {
    std::memcpy(buf_.data() + len_, s.data(), s.size());
    len_ += s.size();
  }

  /// Two decimal digits, for 0 <= v < 100.
  void two(uint32_t v) {
    put(static_cast<char>('0' + v / 10));
    put(static_cast<char>('0' + v % 10));
  }

  /// Decimal, at least `width` digits with leading zeros.
  void num(uint32_t v, int width) {
    char tmp[10];
    int n = 0;
    do {
      tmp[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v != 0);
    for (int i = n; i < width; ++i)
      put('0');
    while (n > 0)
      put(tmp[--n]);
  }

  /// Bytes appended so far, flushed or not.
  uint64_t total() const { return flushed_ + len_; }
  size_t pending() const { return len_; }

  /// Drops everything appended after the first `keep` pending bytes.
  void truncate(size_t keep) { len_ = keep; }

  /// Writes the block out once it is full; callers append at most kSlack bytes between calls.
  bool maybe_flush() { return len_ < kBlock || flush(); }

  bool flush() {
    if (len_ != 0 && std::fwrite(buf_.data(), 1, len_, file_) != len_) return false;
    flushed_ += len_;
    len_ = 0;
    return true;
  }

  static constexpr size_t kBlock = 4u << 20;
  static constexpr size_t kSlack = 64u << 10;

 private:
  std::FILE* file_;
  std::vector<char> buf_;
  size_t len_ = 0;
  uint64_t flushed_ = 0;
};

template <size_t N>
std::string_view pick(Rng& rng, const std::string_view (&words)[N]) {
  return words[rng.below(static_cast<uint32_t>(N))];
}

constexpr std::string_view kUnits[] = {"EQP",      "LOADER",    "ROBOT",  "STAGE",
                                       "PLC",      "HOST",      "VISION", "CHAMBER",
                                       "CONVEYOR", "DISPENSER", "OVEN",   "CTRL"};
constexpr std::string_view kParts[] = {"MOTOR",  "VALVE",  "DOOR",   "PUMP",   "HEATER",
                                       "SENSOR", "ARM",    "CHUCK",  "VACUUM", "LAMP",
                                       "FAN",    "AXIS_X", "AXIS_Y", "GRIPPER"};
// Near misses of START: gap_report skips only an exact START.
constexpr std::string_view kActions[] = {"RUN",  "STOP",  "OPEN",   "CLOSE",   "ON",     "OFF",
                                         "MOVE", "HOME",  "READ",   "WRITE",   "RESET",  "CHECK",
                                         "WAIT", "Start", "START,", "STARTED", "RESTART"};
constexpr std::string_view kResults[] = {"OK",   "OK",   "OK",     "OK",      "DONE", "NG",
                                         "BUSY", "WAIT", "ERR=01", "TIMEOUT", "ACK",  "READY"};
constexpr std::string_view kComments[] = {
    "# ---- shift change ----", "==== LOG ROTATE ====", "// operator note: lot changed",
    "*** recipe loaded ***",    "# checkpoint",         "---------------------------------"};
constexpr std::string_view kAlarms[] = {"ALARM interlock open", "ALARM --:--:--'--- no clock",
                                        "WARN clock not set", "EQP no time"};

/// Generator state: the running clock and the budget for its steps.
struct LogState {
  uint32_t clock = 0;        ///< ms since midnight of the last full time written
  uint32_t step_max = 1;     ///< small steps in 1/1024 ms are uniform in [0, step_max]
  uint32_t step_frac = 0;    ///< the 1/1024 ms left over from the small steps so far
  uint32_t silence_num = 1;  ///< a line starts a silence with probability num / den
  uint32_t silence_den = 1;
  uint32_t pause_num = 1;  ///< and a pause under 30 s with probability num / den
  uint32_t pause_den = 1;
  uint32_t seq = 0;
  uint32_t units = 0;  ///< with --units, the number of unit names; else 0
  Rng unit_rng{0};     ///< draws the unit names, apart from the log's own draws
};

/// Writes the unit word after a line's time: `word`, or with --units one of the names.
void put_unit(Out& out, LogState& st, std::string_view word) {
  if (st.units == 0) {
    out.put(word);
    return;
  }
  out.put('U');
  out.num(st.unit_rng.below(st.units), 1);
}

void put_blank(Out& out, Rng& rng) {
  // Mostly one space; sometimes a tab or two spaces.
  uint32_t r = rng.below(100);
  if (r < 94) {
    out.put(' ');
  } else if (r < 97) {
    out.put('\t');
  } else {
    out.put("  ");
  }
}

/// Writes the first `fields` fields (2: HH:MM, 3: HH:MM:SS, 4: HH:MM:SS'mmm) of `ms`.
void put_time(Out& out, Rng& rng, uint32_t ms, int fields) {
  uint32_t h = ms / 3600000u;
  uint32_t m = ms / 60000u % 60u;
  uint32_t s = ms / 1000u % 60u;
  uint32_t f = ms % 1000u;
  // Hours and milliseconds are now and then unpadded ("9:05:07'5"); the value is the same.
  bool loose = rng.chance(1, 200);
  if (loose) {
    out.num(h, 1);
  } else {
    out.two(h);
  }
  out.put(':');
  out.two(m);
  if (fields < 3) return;
  out.put(':');
  out.two(s);
  if (fields < 4) return;
  out.put('\'');
  if (loose) {
    out.num(f, 1);
  } else {
    out.put(static_cast<char>('0' + f / 100));
    out.two(f % 100);
  }
}

/// Advances the clock for a line that carries a full time; returns whether it was a silence.
bool advance(LogState& st, Rng& rng) {
  uint32_t fine = rng.below(st.step_max + 1) + st.step_frac;
  uint32_t step = fine >> 10;
  st.step_frac = fine & 1023;
  bool silence = rng.chance(st.silence_num, st.silence_den);
  if (silence) {
    uint32_t r = rng.below(10);
    if (r == 0) {
      step = 30000;  // exactly the 30 s threshold: not reported at 30
    } else if (r == 1) {
      step = 30001;
    } else {
      step = 30000 + rng.below(570001);  // 30 s .. 10 min
    }
  } else if (rng.chance(st.pause_num, st.pause_den)) {
    step = 1000 + rng.below(28000);  // a pause under 30 s: reported at threshold 0 only
  }
  st.clock = (step > kDayEndMs - st.clock) ? kDayEndMs : st.clock + step;
  return silence;
}

/// Writes a unit word, a blank and the advanced time: how most lines start.
void put_head(Out& out, Rng& rng, LogState& st) {
  advance(st, rng);
  out.put(pick(rng, kUnits));
  out.put(' ');
  put_time(out, rng, st.clock, 4);
}

/// Appends one line, including its line ending.
void put_line(Out& out, Rng& rng, LogState& st, bool force_start) {
  uint32_t kind = force_start ? 0 : rng.below(1000);
  if (kind >= 985) {
    // The odd lines, each about 1 in 1000.
    switch (kind - 985) {
      case 0:  // empty line
        break;
      case 1:  // blanks only
        out.put(rng.chance(1, 2) ? "   " : " \t ");
        break;
      case 2:
      case 3:
        out.put(pick(rng, kComments));
        break;
      case 4:
        out.put(pick(rng, kAlarms));
        break;
      case 5:  // no milliseconds: they and the three words carry over
      case 6:
        advance(st, rng);
        out.put(pick(rng, kUnits));
        out.put(' ');
        put_time(out, rng, st.clock, 3);
        out.put(" TIMER EXPIRED");
        break;
      case 7: {
        // Hours and minutes only, the seconds and milliseconds carry over; one in eight a
        // minute ahead, so that a jump forward and then one back follow.
        uint32_t ahead = rng.chance(1, 8) ? 60000u : 0u;
        uint32_t t = ahead > kDayEndMs - st.clock ? st.clock : st.clock + ahead;
        out.put(pick(rng, kUnits));
        out.put(' ');
        put_time(out, rng, t, 2);
        out.put(" clock resync");
        break;
      }
      case 8:  // a time and no words: all three carry over
        put_head(out, rng, st);
        break;
      case 9:  // one word after the time: the START check sees the previous second word
      case 10:
        put_head(out, rng, st);
        out.put(' ');
        put_unit(out, st, pick(rng, kParts));
        break;
      case 11:  // first word after the time glued to the milliseconds
        put_head(out, rng, st);
        put_unit(out, st, pick(rng, kParts));
        out.put(' ');
        out.put(pick(rng, kActions));
        out.put(" OK");
        break;
      case 12:  // indented line
        out.put(rng.chance(1, 2) ? "  " : "\t");
        put_head(out, rng, st);
        out.put(' ');
        put_unit(out, st, "HEARTBEAT");
        out.put(" ALIVE");
        break;
      case 13:  // a unit word that looks like a number
        advance(st, rng);
        out.put("12345 ");
        put_time(out, rng, st.clock, 4);
        out.put(' ');
        put_unit(out, st, "COUNTER");
        out.put(" TICK");
        break;
      default:  // no unit word: the time is the first word, and MOTOR is no hour
        advance(st, rng);
        put_time(out, rng, st.clock, 4);
        out.put(" ");
        out.put(pick(rng, kParts));
        out.put(" RUN OK");
        break;
    }
  } else {
    bool silence = advance(st, rng);
    // About 1 in 1000 lines is a START line, and so is every third line after a silence.
    bool start = kind < 1 || (silence && rng.chance(1, 3));
    out.put(pick(rng, kUnits));
    put_blank(out, rng);
    put_time(out, rng, st.clock, 4);
    put_blank(out, rng);
    put_unit(out, st, pick(rng, kParts));
    put_blank(out, rng);
    out.put(start ? "START" : pick(rng, kActions));
    put_blank(out, rng);
    out.put(start ? "SEQUENCE" : pick(rng, kResults));
    out.put(" seq=");
    out.num(++st.seq, 1);
    if (rng.chance(1, 4)) {
      out.put(" pos=");
      out.num(rng.below(100000), 1);
      out.put(',');
      out.num(rng.below(100000), 1);
    }
  }
  if (rng.chance(1, 200)) out.put('\r');
  out.put('\n');
}

bool write_log(Out& out, uint64_t size, uint64_t seed, uint32_t units) {
  Rng rng(seed);
  LogState st;
  st.units = units;
  st.unit_rng = Rng(~seed);
  // Budget the day: a line averages about 50 bytes, so size / 46 overestimates the line
  // count. About 40 silences of 5 min on average take under a sixth of the day, about 400
  // pauses of 15 s a fourteenth, whatever the size; the small steps share half of it, which
  // leaves room for the estimate being off. Should the clock still get there, it stays at
  // the last stamp of the day.
  uint64_t lines = size / 46 + 1;
  st.clock = 1 + rng.below(1000);
  uint64_t mean_step = (uint64_t{kDayEndMs} / 2 * 1024) / lines;  // in 1/1024 ms
  // In small logs the small steps stay under 29 s, so that only silences pass 30 s.
  constexpr uint64_t kStepCap = 29000 * 1024;
  st.step_max = static_cast<uint32_t>(2 * mean_step > kStepCap ? kStepCap : 2 * mean_step + 1);
  uint64_t den = lines < 4000 ? 4000 : (lines > 0xFFFFFFFFu ? 0xFFFFFFFFu : lines);
  st.silence_num = 40;
  st.silence_den = static_cast<uint32_t>(den);
  st.pause_num = 400;
  st.pause_den = static_cast<uint32_t>(den);

  // The first line opens a sequence, as real logs do.
  bool first = true;
  for (;;) {
    size_t mark = out.pending();
    put_line(out, rng, st, first);
    first = false;
    if (out.total() > size) {
      out.truncate(mark);
      break;
    }
    if (!out.maybe_flush()) return false;
  }
  return out.flush();
}

/// Fills `n` bytes with text of the given kind: words and blanks, or one word.
bool put_filler(Out& out, uint64_t n, bool blanks) {
  static const char kWords[] = "data=0x5A5A lot=A123 step=07 val=3.1415 ";
  static const char kWord[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_abcdefghijklmnopqrstuvwxyz";
  const char* text = blanks ? kWords : kWord;
  size_t len = std::strlen(text);
  while (n > 0) {
    size_t chunk = n < len ? static_cast<size_t>(n) : len;
    out.put(std::string_view(text, chunk));
    n -= chunk;
    if (!out.maybe_flush()) return false;
  }
  return true;
}

bool write_huge(Out& out, uint64_t size, const std::string& kind) {
  static const char kFirst[] = "EQP 00:00:01'000 MOTOR RUN OK seq=1\n";
  // The huge line is `head`, the filler, then `tail`: the whole file is exactly `size` bytes.
  const char* head = kind == "word1"   ? ""
                     : kind == "tail3" ? "EQP 00:00:02'000 MOTOR RUN "
                                       : "EQP 00:00:02'000 MOTOR RUN OK ";
  const char* tail = kind == "word1" ? " 00:00:02'000 MOTOR RUN OK" : "";
  uint64_t fixed = std::strlen(kFirst) + std::strlen(head) + std::strlen(tail);
  if (size <= fixed) {
    std::fprintf(stderr, "make_log: --size must be more than %llu with --huge\n",
                 static_cast<unsigned long long>(fixed));
    return false;
  }
  out.put(kFirst);
  out.put(head);
  if (!put_filler(out, size - fixed, kind == "rest")) return false;
  out.put(tail);
  return out.flush();
}

bool parse_size(const char* text, uint64_t& size) {
  char* end = nullptr;
  errno = 0;
  unsigned long long v = std::strtoull(text, &end, 10);
  if (errno != 0 || end == text) return false;
  uint64_t scale = 1;
  if (*end == 'K' || *end == 'k') {
    scale = 1ull << 10;
  } else if (*end == 'M' || *end == 'm') {
    scale = 1ull << 20;
  } else if (*end == 'G' || *end == 'g') {
    scale = 1ull << 30;
  }
  if (scale != 1) ++end;
  if (*end != '\0' || v > (~0ull) / scale) return false;
  size = v * scale;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  uint64_t size = 0;
  bool have_size = false;
  uint64_t seed = 1;
  std::string out_path;
  std::string huge;
  uint32_t units = 0;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "make_log: %s needs a value\n%s", arg.c_str(), kUsage);
      return 2;
    }
    const char* value = argv[++i];
    if (arg == "--size") {
      if (!parse_size(value, size)) {
        std::fprintf(stderr, "make_log: bad --size '%s'\n", value);
        return 2;
      }
      have_size = true;
    } else if (arg == "--seed") {
      char* end = nullptr;
      seed = std::strtoull(value, &end, 10);
      if (end == value || *end != '\0') {
        std::fprintf(stderr, "make_log: bad --seed '%s'\n", value);
        return 2;
      }
    } else if (arg == "--units") {
      char* end = nullptr;
      unsigned long long n = std::strtoull(value, &end, 10);
      if (end == value || *end != '\0' || n == 0 || n > 1000000) {
        std::fprintf(stderr, "make_log: bad --units '%s'\n", value);
        return 2;
      }
      units = static_cast<uint32_t>(n);
    } else if (arg == "--out") {
      out_path = value;
    } else if (arg == "--huge") {
      huge = value;
      if (huge != "rest" && huge != "word1" && huge != "tail3") {
        std::fprintf(stderr, "make_log: bad --huge '%s'\n", value);
        return 2;
      }
    } else {
      std::fprintf(stderr, "make_log: unknown option '%s'\n%s", arg.c_str(), kUsage);
      return 2;
    }
  }
  if (!have_size || out_path.empty() || (units != 0 && !huge.empty())) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  std::FILE* file = out_path == "-" ? stdout : std::fopen(out_path.c_str(), "wb");
  if (file == nullptr) {
    std::fprintf(stderr, "make_log: cannot open %s: %s\n", out_path.c_str(), std::strerror(errno));
    return 1;
  }
  std::setvbuf(file, nullptr, _IONBF, 0);  // Out already writes whole blocks
  Out out(file);
  bool ok = huge.empty() ? write_log(out, size, seed, units) : write_huge(out, size, huge);
  if (file != stdout) ok = (std::fclose(file) == 0) && ok;
  if (!ok) {
    std::fprintf(stderr, "make_log: writing %s failed\n", out_path.c_str());
    return 1;
  }
  return 0;
}
