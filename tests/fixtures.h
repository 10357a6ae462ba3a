// Copyright 2026 The gap_report authors.
//
// What every kind of test makes its cases of, on both builds: the lines of a
// log, the day's log in a working folder, a scratch folder, whole files, and
// how often a part stands in a text.

#ifndef GAP_REPORT_TESTS_FIXTURES_H_
#define GAP_REPORT_TESTS_FIXTURES_H_

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <stdexcept>
#include <string>

/// An event line stamped `time`, with `what` as the second word after the
/// time, and `tail` after its last word.
inline std::string ev(const std::string& time, const std::string& what = "RUN",
                      const std::string& tail = "") {
  return "EQP " + time + " MOTOR " + what + " OK" + tail + "\n";
}

/// A line of unit `unit` stamped `time`, with `what` as its event.
inline std::string unit_ev(const std::string& time, const std::string& unit,
                           const std::string& what = "RUN") {
  return "EQP " + time + " " + unit + " " + what + " OK\n";
}

/// `size` letters that do not repeat with any power-of-two period, so a
/// misplaced or repeated block of a long line shows.
inline std::string filler(size_t size) {
  std::string out(size, ' ');
  for (size_t i = 0; i < size; ++i)
    out[i] = static_cast<char>('a' + i % 23);
  return out;
}

/// `seconds` after midnight as a log writes it, hh:mm:ss'000.
inline std::string clock_time(int seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d'000", seconds / 3600 % 100, seconds / 60 % 60,
                seconds % 60);
  return text;
}

/// Where the day `day` keeps its log below the working folder, as the
/// program builds the path: Log/Log[261221]/EQP_LOG261221.log.
inline std::string day_log_name(const std::string& day) {
  return "Log/Log[" + day + "]/EQP_LOG" + day + ".log";
}

/// The day's log in the working folder `work`.
inline std::filesystem::path day_log_path(const std::filesystem::path& work,
                                          const std::string& day) {
  return work / day_log_name(day);
}

/// How often `part` stands in `text`, overlaps counted.
inline size_t count_of(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

/// Writes `bytes` as the whole of `path`, making the folders above it.
inline void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The names a folder holds (UTF-8), not those in the folders below it.
inline std::set<std::string> names_in(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().u8string());
  return names;
}

/// A fresh folder under the temporary folder, removed with all it holds.
/// ctest runs the tests in processes of their own, several at once: the name
/// differs between processes as well as within one.
class ScratchFolder {
 public:
  ScratchFolder() {
    static std::mt19937_64 names{std::random_device{}() ^
                                 static_cast<unsigned long long>(
                                     std::chrono::steady_clock::now().time_since_epoch().count())};
    const std::filesystem::path temporary = std::filesystem::temp_directory_path();
    for (int tries = 0;; ++tries) {
      path_ = temporary / ("gap_report_test." + std::to_string(names() % 1000000000000ull));
      if (std::filesystem::create_directory(path_)) break;
      if (tries == 100) throw std::runtime_error("no fresh folder in " + temporary.string());
    }
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  /// `name` (UTF-8) in the folder.
  std::filesystem::path operator/(const std::string& name) const {
    return path_ / std::filesystem::u8path(name);
  }
  /// The UTF-8 path of `name` in the folder, as the program keeps paths.
  std::string utf8(const std::string& name) const { return (*this / name).u8string(); }
  /// The names the folder holds.
  std::set<std::string> names() const { return names_in(path_); }

 private:
  std::filesystem::path path_;
};

#endif  // GAP_REPORT_TESTS_FIXTURES_H_
