// Copyright 2026 The gap_report authors.
//
// Where the dialogue with the operator runs: answers come in byte by byte,
// prompts and messages go out.

#ifndef GAP_REPORT_CLI_CONSOLE_H_
#define GAP_REPORT_CLI_CONSOLE_H_

#include <string>
#include <string_view>

/// The operator's side of the dialogue: answers come in byte by byte, prompts
/// and messages go out.
class Console {
 public:
  virtual ~Console() = default;

  /// The next byte of the answers, or EOF once they have ended.
  int get();
  /// Puts `c` back, to be the next byte that get() returns.
  void unget(int c) { pending_.push_back(static_cast<char>(c)); }

  virtual void write(std::string_view text) = 0;
  /// Makes everything written so far visible.
  virtual void flush() = 0;
  /// Some text written could not be delivered (a full disk, a closed output).
  virtual bool failed() const { return false; }

 protected:
  virtual int read_byte() = 0;

 private:
  std::string pending_;  ///< Bytes put back, the next one last.
};

/// The console on standard input and standard output.
class StdioConsole : public Console {
 public:
  void write(std::string_view text) override;
  void flush() override;
  bool failed() const override;

 protected:
  int read_byte() override;

 private:
  bool failed_ = false;
};

#endif  // GAP_REPORT_CLI_CONSOLE_H_
