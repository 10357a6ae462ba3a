// Copyright 2026 The gap_report authors.

#include "command_line.h"

#include <algorithm>
#include <cstdio>

#include "byte_class.h"
#include "console.h"
#include "dialogue.h"
#include "version.h"

namespace {

// Turns the arguments after the program's name into a CommandLine and composes the texts the tool
// writes about itself. The kOptions table drives the parsing, the option list in the refusal
// message and the help, so an option added there appears in all three. parse_command_line walks
// the arguments once: options write into the result through their apply function, and the rest are
// gathered as positional. Their count is judged only after the walk, because --log decides whether
// a DAY is wanted. DAY and THRESHOLD are then tested by helpers that share their rules with the
// dialogue.
constexpr std::string_view kProgram = "gap_report";

/// One option: its spellings, the value that follows it and its help.
struct OptionSpec {
  // The full spelling, which messages and help show even when the alias was typed.
  std::string_view name;
  std::string_view alias;       ///< Another spelling, or empty.
  // The parser also goes by this: empty means that "=value" is refused, otherwise a value is
  // required.
  std::string_view value_name;  ///< What follows the option; empty for a switch.
  std::string_view help;        ///< Lines of help, '\n' between them.
  /// Takes the option into `line`; false with `*error` set when its value is refused.
  bool (*apply)(std::string_view value, CommandLine* line, std::string* error);
};

// The order here is the order of the rows in the help and of the names in the unknown-option
// message.
constexpr OptionSpec kOptions[] = {
    {"--log", "", "FILE",
     "read FILE instead of the day's log (then no DAY is given);\n- reads standard input",
     [](std::string_view value, CommandLine* line, std::string* error) {
       // A value is stored only when it is not empty, so having one at all means that the option
       // came before.
       if (line->log_path) {
         *error = "option --log is given twice; one log is read";
         return false;
       }
       // Both "--log=" and an empty argument after --log arrive here as an empty value.
       if (value.empty()) {
         *error = "option --log needs a FILE: a path, or - for standard input";
         return false;
       }
       line->log_path = std::string(value);
       return true;
     }},
    {"--gap", "", "",
     "write in front of each reported line the silence before it and\n"
     "a tab: +35.201s, from a minute on +5m02.310s, from an hour on\n"
     "+2h05m02.310s",
     [](std::string_view, CommandLine* line, std::string*) {
       // Unlike --log, a switch may be repeated: setting it again changes nothing.
       line->show_gap = true;
       return true;
     }},
    {"--per-unit", "", "",
     "measure each unit of the equipment (the first word after the\n"
     "time) from its own line before: report a line when its unit\n"
     "was silent for more than THRESHOLD, while the others went on;\n"
     "the units silent to the end of the log are named on standard\n"
     "error",
     [](std::string_view, CommandLine* line, std::string*) {
       line->per_unit = true;
       return true;
     }},
    {"--html", "", "FILE",
     "also write the log's timeline into FILE: one HTML page, which\n"
     "any browser opens without a network, with the lines per minute\n"
     "and each silence drawn over the day, and the longest 1,000\n"
     "silences listed",
     [](std::string_view value, CommandLine* line, std::string* error) {
       if (line->html_path) {
         *error = "option --html is given twice; one page is written";
         return false;
       }
       // "-" would mean standard output here, and the page would be mixed into the report.
       if (value.empty() || value == kStandardInputPath) {
         *error =
             "option --html needs a FILE to write the page into; standard output holds "
             "the report";
         return false;
       }
       line->html_path = std::string(value);
       return true;
     }},
    {"--help", "-h", "", "write this help and end",
     [](std::string_view, CommandLine* line, std::string*) {
       // Any action but kReport ends the parsing at once, so "--help" works without a DAY or
       // THRESHOLD and what follows it is not examined.
       line->action = CommandLine::Action::kHelp;
       return true;
     }},
    {"--version", "", "", "write the version and the byte kernel the scan\nuses, and end",
     [](std::string_view, CommandLine* line, std::string*) {
       line->action = CommandLine::Action::kVersion;
       return true;
     }},
};

// Shared by the refusal message and the help; the test itself is in is_day_code, so a change to
// the rule has to be made in both places.
constexpr std::string_view kDayAllowed = "1 to 6 bytes, none of them a blank, '/', '\\' or ':'";
constexpr std::string_view kThresholdAllowed =
    "a decimal number of seconds, 0 or more: 30, 2.5, 1e-3";

/// The answers of a dialogue read from one argument, so that a threshold is
/// read exactly as the dialogue reads it.
class ArgumentConsole : public Console {
 public:
  // Only a view is kept, so the bytes of the argument must outlive the console.
  explicit ArgumentConsole(std::string_view text) : text_(text) {}
  void write(std::string_view) override {}
  void flush() override {}

 protected:
  // Bytes are returned as 0 to 255, so that a byte of 0xFF is not taken for the negative EOF. At
  // the end the position stays put, and further calls return EOF again.
  int read_byte() override {
    if (next_ == text_.size()) return EOF;
    return static_cast<unsigned char>(text_[next_++]);
  }

 private:
  std::string_view text_;
  size_t next_ = 0;
};

// Blanks are looked for here, and the other limits are left to is_acceptable_day_code. An empty
// text passes the loop untouched, hence the separate test.
bool is_day_code(std::string_view text) {
  for (char c : text) {
    if (is_blank(static_cast<unsigned char>(c))) return false;
  }
  return !text.empty() && is_acceptable_day_code(text);
}

/// The whole of `text` is a threshold that the dialogue would accept.
bool read_threshold(std::string_view text, float* seconds) {
  ArgumentConsole console(text);
  float value;
  // The number must use up the whole argument: in "30x" the x is still there to be read, and the
  // text is refused. Console::get hands out pending bytes first, so a byte that was put back
  // counts as left over too.
  if (!read_threshold_number(&console, &value) || console.get() != EOF) return false;
  // Negative numbers get this far because is_option lets them through as positional; `*seconds` is
  // left untouched when they are refused.
  if (value < 0) return false;
  *seconds = value;
  return true;
}

/// An argument that starts with '-' is an option, but for "-" alone and
/// negative numbers, which are refused as thresholds instead.
bool is_option(std::string_view arg) {
  // "-" alone and the empty argument are positional.
  if (arg.size() < 2 || arg[0] != '-') return false;
  // "-5" and "-.5" are positional, while "-h", "--log" and "--" count as options.
  return !(arg[1] == '.' || is_digit(static_cast<unsigned char>(arg[1])));
}

// Names must match in full, so "--lo" finds nothing and gives nullptr. The pointer leads into the
// constant table and stays valid.
const OptionSpec* find_option(std::string_view name) {
  for (const OptionSpec& option : kOptions) {
    if (name == option.name || (!option.alias.empty() && name == option.alias)) return &option;
  }
  return nullptr;
}

// Gives "--log FILE, --gap, --per-unit" and so on; aliases are left out.
std::string option_list() {
  std::string list;
  for (const OptionSpec& option : kOptions) {
    if (!list.empty()) list += ", ";
    list += option.name;
    if (!option.value_name.empty()) list += " " + std::string(option.value_name);
  }
  return list;
}

std::string quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

}  // namespace

bool parse_command_line(const std::vector<std::string>& args, bool slash_help, CommandLine* line,
                        std::string* error) {
  *line = CommandLine();
  // These are views into `args`, which outlives the call; what is kept in `line` is copied into
  // strings.
  std::vector<std::string_view> positional;
  bool options_ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (options_ended || !is_option(arg)) {
      // "/?" does not start with '-', so it has to be caught among the positional arguments. After
      // "--" it is an ordinary one.
      if (slash_help && !options_ended && arg == "/?") {
        line->action = CommandLine::Action::kHelp;
        return true;
      }
      positional.push_back(arg);
      continue;
    }
    // This comes before the lookup, which would refuse "--" as unknown. Later arguments are
    // positional even when they start with '-'.
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    // "--log=FILE" is "--log FILE".
    const size_t equals = arg.find('=');
    // Without a '=' the position is npos and substr takes the whole argument. Only the first '='
    // splits, so "--log=a=b" names the file "a=b".
    const std::string_view name = arg.substr(0, equals);
    const OptionSpec* option = find_option(name);
    if (option == nullptr) {
      *error = "unknown option " + quoted(name) + "; the options are " + option_list();
      return false;
    }
    std::string_view value;
    if (option->value_name.empty()) {
      if (equals != std::string_view::npos) {
        *error = "option " + std::string(option->name) + " takes no value";
        return false;
      }
    } else if (equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // The next argument is taken whatever it looks like: "--log --gap" reads a file named
      // "--gap". Advancing `i` keeps the loop from seeing the value again.
      value = args[++i];
    } else {
      *error =
          "option " + std::string(option->name) + " needs a " + std::string(option->value_name);
      return false;
    }
    if (!option->apply(value, line, error)) return false;
    if (line->action != CommandLine::Action::kReport) return true;
  }

  // Only now is it certain whether --log was given, since it may follow the positional arguments.
  const bool with_day = !line->log_path;
  const size_t wanted = with_day ? 2 : 1;
  const char* form = with_day ? "DAY THRESHOLD" : "--log FILE THRESHOLD";
  // With one argument and no --log, that argument is taken as the DAY and only the THRESHOLD is
  // named as missing.
  if (positional.size() < wanted) {
    *error = std::string(positional.empty() && with_day ? "missing DAY and THRESHOLD"
                                                        : "missing THRESHOLD") +
             ": the arguments are " + form;
    return false;
  }
  // The message quotes the first surplus argument, which exists because there are more than
  // `wanted`.
  if (positional.size() > wanted) {
    *error = "unexpected argument " + quoted(positional[wanted]) + ": the arguments are " + form;
    return false;
  }
  if (with_day) {
    if (!is_day_code(positional[0])) {
      *error = "DAY " + quoted(positional[0]) + " is refused: " + std::string(kDayAllowed);
      return false;
    }
    line->day_code = std::string(positional[0]);
  }
  // The threshold is the last wanted argument: index 1 after a DAY, index 0 with --log.
  const std::string_view threshold = positional[wanted - 1];
  if (!read_threshold(threshold, &line->threshold_seconds)) {
    *error = "THRESHOLD " + quoted(threshold) + " is refused: " + std::string(kThresholdAllowed);
    return false;
  }
  return true;
}

std::string help_text(bool slash_help) {
  // Each row: its name in the first column, its lines of help in the second.
  std::string text;
  // Appends to `text` by reference, one output line for each line of `help`; the name stands on
  // the first line only. An empty help would write no row at all.
  const auto row = [&text](std::string name, std::string_view help) {
    constexpr size_t kHelpColumn = 18;
    for (bool first = true; !help.empty(); first = false) {
      const size_t end = help.find('\n');
      std::string line = first ? "  " + name : "";
      // At least one space follows the name. "  DAY" is padded from 5 to 18 columns, but "
      // GAP_REPORT_KERNEL" already has 19 and becomes 20, so its first line of help starts two
      // columns further right.
      line.resize(std::max(line.size() + 1, kHelpColumn), ' ');
      text += line + std::string(help.substr(0, end)) + "\n";
      // After the last line `end` is npos, and the empty view stops the loop.
      help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
    }
  };
  text =
      "usage: gap_report [OPTIONS] DAY THRESHOLD\n"
      "       gap_report [OPTIONS] --log FILE THRESHOLD\n"
      "       gap_report      (no arguments: asks for the day and the threshold)\n"
      "\n"
      "Writes each line of an equipment log that follows a silence of more than\n"
      "THRESHOLD seconds, but for start events, the first line and lines after one\n"
      "stamped 00:00:00'000. The day's log is ./Log/Log[DAY]/EQP_LOGDAY.log.\n"
      "\n";
  row("DAY", "yymmdd: " + std::string(kDayAllowed));
  row("THRESHOLD", kThresholdAllowed);
  text += "\noptions:\n";
  for (const OptionSpec& option : kOptions) {
    std::string name;
    if (!option.alias.empty()) name += std::string(option.alias) + ", ";
    name += option.name;
    if (!option.value_name.empty()) name += " " + std::string(option.value_name);
    // "/?" is listed under the same flag that makes parse_command_line accept it.
    if (option.name == "--help" && slash_help) name += ", /?";
    row(name, option.help);
  }
  text +=
      "\n"
      "exit status:\n"
      "  0  the whole log was read, whether or not a line was reported\n"
      "  1  the log could not be opened or read, or the report or the page could not\n"
      "     be written\n"
      "  2  the command line was refused\n"
      "\n"
      "environment:\n";
  row("GAP_REPORT_KERNEL",
      "scan with this byte kernel (avx2, sse41, sse2 or\nswar) instead of the fastest the "
      "processor has");
  return text;
}

std::string version_text(std::string_view kernel_name) {
  return std::string(kProgram) + " " + kGapReportVersion + "\nkernel: " + std::string(kernel_name) +
         "\n";
}

// Adds the line feed that messages from parse_command_line come without.
std::string usage_error_text(std::string_view error) {
  return std::string(kProgram) + ": " + std::string(error) + " (see gap_report --help)\n";
}
