// Copyright 2026 The gap_report authors.
//
// Opens the timeline page of a small log in a real browser, headless
// Chromium, and checks the page as the browser built it: a band with its
// title and a table row for each silence, and no markup out of the log's
// text. The screenshot and the DOM stay in the build folder to look at.
//
//   GAP_REPORT_RENDER_PAGE  the renderer (tests/render_page by default)

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "day_timeline.h"
#include "dom_reader.h"
#include "program_runner.h"
#include "timeline_page.h"

namespace {

namespace fs = std::filesystem;

/// What the renderer's exit status says when the browser is not installed.
constexpr int kNoBrowser = 77;

struct ExpectedSilence {
  std::string start;
  std::string end;
  std::string length;
  std::string line_number;
  /// The line as the browser shows it, in UTF-8.
  std::string line;
};

/// Renders `page` into `png` and `dom`; `*status` is the renderer's exit status.
bool render(const fs::path& page, const fs::path& png, const fs::path& dom, int* status) {
  const char* configured = std::getenv("GAP_REPORT_RENDER_PAGE");
  const std::string renderer = configured != nullptr ? configured : GAP_REPORT_RENDER_PAGE;
  const fs::path log = dom.string() + ".log";
  const pid_t pid = start_program({renderer, page.string(), png.string(), dom.string()},
                                  fs::current_path(), "/dev/null", log, log);
  const std::optional<int> end = wait_for_exit(pid, std::chrono::seconds(120));
  *status = end && WIFEXITED(*end) ? WEXITSTATUS(*end) : -1;
  return *status == 0;
}

std::vector<std::string> cell_texts(const DomElement& row) {
  std::vector<std::string> texts;
  for (const DomElement* cell : row.children_named("td"))
    texts.push_back(cell->text);
  return texts;
}

std::string figure(const DomElement& root, const std::string& id) {
  auto found = root.find_if([&](const DomElement& e) {
    auto a = e.attributes.find("id");
    return a != e.attributes.end() && a->second == id;
  });
  return found.size() == 1 ? found[0]->text : "(" + std::to_string(found.size()) + " with id)";
}

TEST(TimelineInBrowser, ShowsEachSilenceAsABandAndARow) {
  DayTimeline timeline;
  timeline.add_line(6 * 3600000, true);
  timeline.add_line(6 * 3600000 + 40900, true);
  timeline.add_silence(6 * 3600000, 6 * 3600000 + 40900, "EQP 06:00:40'900 SENSOR <b>LATE</b>\n",
                       false);
  timeline.add_line(9 * 3600000, true);
  timeline.add_silence(6 * 3600000 + 40900, 9 * 3600000, "EQP 09:00:00'000 \x93Q\x94 & \"x\"\n",
                       false);
  const std::vector<ExpectedSilence> expected = {
      {"06:00:40'900", "09:00:00'000", "+2h59m19.100s", "3",
       "EQP 09:00:00'000 \u201cQ\u201d & \"x\""},
      {"06:00:00'000", "06:00:40'900", "+40.900s", "2", "EQP 06:00:40'900 SENSOR <b>LATE</b>"},
  };

  const fs::path out = fs::current_path() / "timeline_browser";
  fs::create_directories(out);
  const fs::path page = out / "timeline.html";
  std::string html;
  write_timeline_page({"./Log/Log[261221]/EQP_LOG261221.log", "261221", 30}, timeline,
                      [&html](std::string_view text) { html += text; });
  write_file(page, html);

  int status = 0;
  if (!render(page, out / "timeline.png", out / "timeline.dom.html", &status)) {
    if (status == kNoBrowser)
      GTEST_SKIP() << "chromium is not installed (apt-get install chromium)";
    FAIL() << "the renderer failed with status " << status << ":\n"
           << read_file(out / "timeline.dom.html.log");
  }
  const auto root = read_dom(read_file(out / "timeline.dom.html"));

  EXPECT_EQ(figure(*root, "silence-count"), "2");
  EXPECT_EQ(figure(*root, "lines-read"), "3");
  EXPECT_EQ(figure(*root, "longest"), "+2h59m19.100s, 06:00:40'900 to 09:00:00'000");

  const auto bands = root->find_all("g", "band");
  const auto rows = root->find_all("tr", "silence");
  ASSERT_EQ(bands.size(), expected.size());
  ASSERT_EQ(rows.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const ExpectedSilence& e = expected[i];
    SCOPED_TRACE(e.line);
    const auto titles = bands[i]->children_named("title");
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0]->text, e.length + " of silence, " + e.start + " to " + e.end +
                                   ", ended by line " + e.line_number + ": " + e.line);
    EXPECT_EQ(bands[i]->children_named("rect").size(), 1u);
    EXPECT_EQ(cell_texts(*rows[i]), (std::vector<std::string>{std::to_string(i + 1), e.start, e.end,
                                                              e.length, e.line_number, e.line}));
  }
  // The log's text stayed text: no element came out of it.
  EXPECT_TRUE(root->find_all("b").empty());
  EXPECT_EQ(root->find_all("svg").size(), 1u);
}

}  // namespace
