// Copyright 2026 The gap_report authors.
//
// Opens the page of a day with planned periods (--planned) in headless
// Chromium and checks where its planned marks stand as the browser laid
// them out: the availability strip's 24 cells side by side under the strip
// of the whole day, a band's label within its band, the planned silence
// within the planned time it lay in.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dom_reader.h"
#include "fixtures.h"
#include "page/rendered_page.h"
#include "program_runner.h"

namespace {

namespace fs = std::filesystem;

const DomElement* only(const std::vector<const DomElement*>& found) {
  EXPECT_EQ(found.size(), 1u);
  return found.size() == 1 ? found[0] : nullptr;
}

TEST(PlannedTimeInBrowser, LaysOutTheStripTheBandsAndThePlannedSilence) {
  // Lines every 5 minutes from 08:00 to 17:00 but in the lunch, 12:00 to
  // 13:00, which is planned: a planned silence from 11:55 to 13:00.
  std::string log;
  for (int at = 8 * 3600; at <= 17 * 3600; at += 300) {
    if (at < 12 * 3600 || at >= 13 * 3600) log += ev(clock_time(at));
  }
  const fs::path out = fs::current_path() / "timeline_browser";
  const fs::path work = out / "planned";
  fs::remove_all(work);
  write_file(day_log_path(work, "261221"), log);
  write_file(work / "planned.txt", "daily 12:00-13:00 lunch <break>\n");
  const fs::path page = out / "planned.html";
  const pid_t pid = start_program(
      {GAP_REPORT_EXE, "--html", page.string(), "--planned", "planned.txt", "261221", "600"}, work,
      "/dev/null", out / "planned.out", out / "planned.err");
  const std::optional<int> end = wait_for_exit(pid, std::chrono::seconds(60));
  ASSERT_TRUE(end && WIFEXITED(*end));
  EXPECT_EQ(WEXITSTATUS(*end), 0) << read_file(out / "planned.err");
  EXPECT_EQ(read_file(out / "planned.out"), "");

  int status = 0;
  const auto root = render_measured(page, "planned", &status);
  ASSERT_RENDERED(root, status, out / "planned.dom.html.log");

  // The 24 cells, of one width, each where the one before it ends, as wide
  // together as the strip of the whole day above them.
  const DomElement* strip = only(root->find_all("svg", "availability"));
  const DomElement* day = only(root->find_all("rect", "strip"));
  ASSERT_TRUE(strip != nullptr && day != nullptr);
  const auto cells = strip->find_all("rect", "cell");
  ASSERT_EQ(cells.size(), 24u);
  const Box day_box = box_of(*day);
  const Box strip_box = box_of(*strip);
  EXPECT_GE(strip_box.top, day_box.bottom());
  EXPECT_NEAR(box_of(*cells.front()).left, day_box.left, 1.0);
  EXPECT_NEAR(box_of(*cells.back()).right(), day_box.right(), 1.0);
  for (size_t i = 1; i < cells.size(); ++i) {
    EXPECT_NEAR(box_of(*cells[i]).left, box_of(*cells[i - 1]).right(), 0.6) << i;
    EXPECT_NEAR(box_of(*cells[i]).width, box_of(*cells[0]).width, 0.6) << i;
  }
  EXPECT_TRUE(cells[12]->has_class("none"));
  EXPECT_TRUE(cells[8]->has_class("a4"));

  // The lunch drawn large, its label within it; the planned silence over it.
  const DomElement* drawing = only(root->find_all("svg", "timeline"));
  ASSERT_NE(drawing, nullptr);
  const DomElement* lunch = only(drawing->find_all("g", "planned-band"));
  ASSERT_NE(lunch, nullptr);
  const DomElement* band = only(lunch->children_named("rect"));
  const DomElement* label = only(lunch->children_named("text"));
  ASSERT_TRUE(band != nullptr && label != nullptr);
  EXPECT_EQ(label->text, "lunch <break>");
  const Box band_box = box_of(*band);
  const Box label_box = box_of(*label);
  EXPECT_GE(label_box.left, band_box.left);
  EXPECT_LE(label_box.right(), band_box.right());
  EXPECT_GE(label_box.top, band_box.top);
  const DomElement* planned = only(drawing->find_all("g", "planned"));
  ASSERT_NE(planned, nullptr);
  const Box silence_box = box_of(*only(planned->children_named("rect")));
  EXPECT_NEAR(silence_box.right(), band_box.right(), 1.0);
  EXPECT_LT(silence_box.left, band_box.left);  // from 11:55
  EXPECT_TRUE(root->find_all("break").empty());
}

}  // namespace
