// Copyright 2026 The gap_report authors.
//
// A page opened in a real browser, headless Chromium, through the tests'
// renderer (tests/render_page): its screenshot, and the DOM the browser built
// with each element's box as it was laid out, to check where the page's
// parts stand: their heights, their widths, their overlaps.
//
//   GAP_REPORT_RENDER_PAGE  the renderer (tests/render_page by default)

#ifndef GAP_REPORT_TESTS_PAGE_RENDERED_PAGE_H_
#define GAP_REPORT_TESTS_PAGE_RENDERED_PAGE_H_

#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dom_reader.h"
#include "program_runner.h"

/// What the renderer's exit status says when the browser is not installed.
inline constexpr int kNoBrowser = 77;

/// Renders `page` into `png` and `dom`; `*status` is the renderer's exit status.
inline bool render(const std::filesystem::path& page, const std::filesystem::path& png,
                   const std::filesystem::path& dom, int* status, const std::string& size = "") {
  const char* configured = std::getenv("GAP_REPORT_RENDER_PAGE");
  const std::string renderer = configured != nullptr ? configured : GAP_REPORT_RENDER_PAGE;
  const std::filesystem::path log = dom.string() + ".log";
  std::vector<std::string> command = {renderer, page.string(), png.string(), dom.string()};
  if (!size.empty()) command.push_back(size);
  const pid_t pid = start_program(command, std::filesystem::current_path(), "/dev/null", log, log);
  const std::optional<int> end = wait_for_exit(pid, std::chrono::seconds(120));
  *status = end && WIFEXITED(*end) ? WEXITSTATUS(*end) : -1;
  return *status == 0;
}

/// An element's box as the browser laid it out, in CSS pixels.
struct Box {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
  double right() const { return left + width; }
  double bottom() const { return top + height; }
};

/// The box that measured() wrote into `e`.
inline Box box_of(const DomElement& e) {
  Box box;
  auto found = e.attributes.find("data-box");
  if (found == e.attributes.end() ||
      std::sscanf(found->second.c_str(), "%lf %lf %lf %lf", &box.left, &box.top, &box.width,
                  &box.height) != 4) {
    ADD_FAILURE() << "<" << e.tag << "> has no box";
  }
  return box;
}

/// Whether two boxes share more than a sliver (half a pixel) of area.
inline bool overlap(const Box& a, const Box& b) {
  constexpr double kSliver = 0.5;
  return a.left + kSliver < b.right() && b.left + kSliver < a.right() &&
         a.top + kSliver < b.bottom() && b.top + kSliver < a.bottom();
}

/// The pairs of `elements` whose boxes overlap, as their texts.
inline std::vector<std::string> overlapping(const std::vector<const DomElement*>& elements) {
  std::vector<std::string> pairs;
  for (size_t i = 0; i < elements.size(); ++i) {
    for (size_t j = i + 1; j < elements.size(); ++j) {
      if (overlap(box_of(*elements[i]), box_of(*elements[j])))
        pairs.push_back(elements[i]->text + " / " + elements[j]->text);
    }
  }
  return pairs;
}

/// `page` with a script at its end that writes each element's box, as the
/// browser laid it out, into its data-box attribute, for the DOM the
/// renderer dumps. The page itself holds no script.
inline std::string measured(std::string page) {
  const std::string script =
      "<script>for (const e of document.querySelectorAll('body *')) {"
      " const r = e.getBoundingClientRect();"
      " e.setAttribute('data-box', [r.left, r.top, r.width, r.height].join(' ')); }</script>\n";
  const size_t end = page.rfind("</body>");
  return end == std::string::npos ? page : page.insert(end, script);
}

/// The size of the README's pictures.
inline constexpr char kScreen[] = "1400x1000";

/// Renders `page` as a browser on a screen of `size` shows it, into
/// `name`.png beside it, and reads back the DOM of its measured() copy,
/// which looks the same; null when the renderer failed, `*status` its exit
/// status.
inline std::unique_ptr<DomElement> render_measured(const std::filesystem::path& page,
                                                   const std::string& name, int* status,
                                                   const std::string& size = kScreen) {
  const std::filesystem::path out = page.parent_path();
  const std::filesystem::path copy = out / (name + ".measured.html");
  write_file(copy, measured(read_file(page)));
  if (!render(copy, out / (name + ".png"), out / (name + ".dom.html"), status, size))
    return nullptr;
  return read_dom(read_file(out / (name + ".dom.html")));
}

/// Skips the test where the browser is not installed, and fails it where the
/// renderer failed (`root` null), with the renderer's messages in `log`.
#define ASSERT_RENDERED(root, status, log)                                                 \
  do {                                                                                     \
    if (!(root)) {                                                                         \
      if ((status) == kNoBrowser)                                                          \
        GTEST_SKIP() << "chromium is not installed (apt-get install chromium)";            \
      FAIL() << "the renderer failed with status " << (status) << ":\n" << read_file(log); \
    }                                                                                      \
  } while (false)

#endif  // GAP_REPORT_TESTS_PAGE_RENDERED_PAGE_H_
