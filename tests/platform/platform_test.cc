// Copyright 2026 The gap_report authors.
//
// The platform's files, on the real file system: a log cut while it is read,
// the names that are one file, and a file written whole or not at all. The
// Windows build runs the same tests under Wine, and the cases only Windows
// has (device names, names outside the ANSI code page) there.

#include "platform/platform.h"

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

/// Writes `parts` into `path` through a WholeFileWriter and puts it in place.
::testing::AssertionResult write_whole(const std::string& path,
                                       std::initializer_list<std::string_view> parts) {
  // The writer lives only in this helper, so each early return drops it uncommitted and whatever
  // stood at the path before stays there.
  WholeFileWriter file;
  if (!file.open(path)) return ::testing::AssertionFailure() << "cannot open " << path;
  for (std::string_view part : parts) {
    if (!file.write(part)) return ::testing::AssertionFailure() << "cannot write " << path;
  }
  if (!file.commit()) return ::testing::AssertionFailure() << "cannot put " << path << " in place";
  return ::testing::AssertionSuccess();
}

TEST(LogFile, ReadsAFileNamedOutsideTheAnsiCodePage) {
  ScratchFolder folder;
  // Names from three scripts, so that no single ANSI code page would cover them all.
  for (const std::string name : {"日本語", "Юрий", "Ωpage"}) {
    SCOPED_TRACE(name);
    fs::create_directories(folder / name);
    write_file(folder / (name + "/day.log"), "EQP 10:00:00'000 A B C\n");
    LogFile log;
    ASSERT_TRUE(log.open(folder.utf8(name + "/day.log")));
    char buffer[64];
    // The line is 23 bytes: 3 for EQP, 12 for the time, 5 for A B C, 2 spaces between them and the
    // line feed. The buffer is larger, so the count is what the file holds.
    EXPECT_EQ(log.read_at(0, buffer, sizeof buffer), 23);
  }
}

TEST(LogFile, OpensNoFileThatBestFitMappingWouldFind) {
  // "ł" has no place in the ANSI code pages; a best-fit mapping makes it "l".
  ScratchFolder folder;
  // Only the plain "l" exists, so an open that succeeds could have found it only by changing the
  // name.
  write_file(folder / "l.log", "EQP 10:00:00'000 A B C\n");
  LogFile log;
  EXPECT_FALSE(log.open(folder.utf8("ł.log")));
}

TEST(LogFile, SaysWhyItCannotOpenALog) {
  ScratchFolder folder;
  fs::create_directories(folder / "folder.log");
  // As a parent folder this gives a different system error on POSIX (ENOTDIR) from a missing name
  // (ENOENT), yet both must read "no such file".
  write_file(folder / "file", "x");
  struct Case {
    std::string path;
    std::string why;
  };
  std::vector<Case> cases = {
      {folder.utf8("missing.log"), "no such file"},
      {folder.utf8("no folder/day.log"), "no such file"},
      {folder.utf8("file/day.log"), "no such file"},  // a file where a folder would be
      {folder.utf8("folder.log"), "a folder"},
  };
#ifdef _WIN32
  cases.push_back({"NUL", "not a regular file"});
#else
  cases.push_back({"/dev/null", "not a regular file"});
  // Nobody writes to this FIFO, so a plain blocking open for reading would hang the test here
  // instead of failing.
  ASSERT_EQ(mkfifo((folder / "fifo.log").c_str(), 0600), 0);
  cases.push_back({folder.utf8("fifo.log"), "not a regular file"});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // A fresh LogFile for each case, so that no reason is carried over from the one before.
    LogFile log;
    EXPECT_FALSE(log.open(c.path));
    EXPECT_EQ(log.open_failure(), c.why);
  }
}

TEST(LogFile, AFileCutBelowWhatWasReadIsAReadError) {
  ScratchFolder folder;
  const fs::path path = folder / "day.log";
  write_file(path, std::string(1000, 'x'));
  LogFile log;
  ASSERT_TRUE(log.open(folder.utf8("day.log")));
  char buffer[600];
  ASSERT_EQ(log.read_at(0, buffer, sizeof buffer), 600);
  EXPECT_EQ(log.read_at(1000, buffer, sizeof buffer), 0) << "the end of the file";
  // The log stays open across the cut. From here an offset past the size gives -1 (600 > 300), an
  // offset at the size gives 0 (300), and one below it gives the bytes left (300 - 100 = 200).
  fs::resize_file(path, 300);
  EXPECT_EQ(log.read_at(600, buffer, sizeof buffer), -1) << "shorter than what was read";
  EXPECT_EQ(log.read_at(100, buffer, sizeof buffer), 200) << "what is still there reads";
  EXPECT_EQ(log.read_at(300, buffer, sizeof buffer), 0);
  // The open log sees these bytes only because the same file is rewritten, not another put under
  // its name. 700 - 600 leaves 100 to read.
  write_file(path, std::string(700, 'y'));
  EXPECT_EQ(log.read_at(600, buffer, sizeof buffer), 100) << "grown again: read to its size";
}

TEST(FileId, TellsOneFileUnderAnyNameFromAnother) {
  ScratchFolder folder;
  write_file(folder / "a.log", "a");
  write_file(folder / "b.log", "b");
  // The folder has to exist: POSIX resolves "sub/.." by going through it.
  fs::create_directories(folder / "sub");
  LogFile log;
  ASSERT_TRUE(log.open(folder.utf8("a.log")));
  // Checked first, so that the comparisons below are made with a real id and not with an empty
  // one.
  ASSERT_TRUE(log.id());
  EXPECT_EQ(file_id_of_path(folder.utf8("sub/../a.log")), log.id());
  EXPECT_FALSE(file_id_of_path(folder.utf8("b.log")) == log.id());
  EXPECT_FALSE(file_id_of_path(folder.utf8("none.log")));
}

TEST(WholeFileWriter, ReplacesAFileOnlyWithAWholeOne) {
  ScratchFolder folder;
  write_file(folder / "page.html", "the page before");
  {
    // The inner scope destroys the writer before the checks that follow it, which look at what an
    // abandoned write leaves behind.
    WholeFileWriter page;
    ASSERT_TRUE(page.open(folder.utf8("page.html")));
    ASSERT_TRUE(page.write("half of a new "));
    EXPECT_EQ(read_file(folder / "page.html"), "the page before") << "not replaced yet";
    // Never committed, as when a write fails.
  }
  EXPECT_EQ(read_file(folder / "page.html"), "the page before");
  EXPECT_EQ(folder.names(), std::set<std::string>{"page.html"}) << "no temporary file left";

  ASSERT_TRUE(write_whole(folder.utf8("page.html"), {"a new ", "page"}));
  EXPECT_EQ(read_file(folder / "page.html"), "a new page");
  EXPECT_EQ(folder.names(), std::set<std::string>{"page.html"});
}

TEST(WholeFileWriter, WritesANewFileNamedOutsideTheAnsiCodePage) {
  ScratchFolder folder;
  // A best-fit mapping would turn "Ω" into "O" and overwrite this file.
  write_file(folder / "Opage.html", "not this one");
  ASSERT_TRUE(write_whole(folder.utf8("Ωpage.html"), {"the page"}));
  EXPECT_EQ(read_file(folder / "Ωpage.html"), "the page");
  EXPECT_EQ(read_file(folder / "Opage.html"), "not this one");
}

TEST(WholeFileWriter, RefusesAFolderAndAMissingFolder) {
  ScratchFolder folder;
  fs::create_directories(folder / "sub");
  WholeFileWriter page;
  EXPECT_FALSE(page.open(folder.utf8("sub")));
  EXPECT_FALSE(page.open(folder.utf8("no/such/folder/page.html")));
  // A refused open leaves nothing behind, neither a temporary file nor the folders that were
  // missing.
  EXPECT_EQ(folder.names(), std::set<std::string>{"sub"});
}

#ifdef _WIN32

TEST(WholeFileWriter, RefusesADeviceWhateverItsExtension) {
  // Windows takes these names as devices in either case and with an extension added, so "nul.html"
  // is no ordinary file.
  for (const char* name : {"nul", "nul.html", "NUL.txt", "con.html"}) {
    SCOPED_TRACE(name);
    WholeFileWriter page;
    EXPECT_FALSE(page.open(name));
  }
}

#else

TEST(WholeFileWriter, RefusesADevice) {
  WholeFileWriter page;
  EXPECT_FALSE(page.open("/dev/null"));
}

TEST(WholeFileWriter, WritesAFifoAsAStreamAndRefusesOneNobodyReads) {
  ScratchFolder folder;
  const std::string fifo = folder.utf8("page.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  {
    WholeFileWriter page;
    EXPECT_FALSE(page.open(fifo)) << "no reader: refused at once, not waited for";
  }
  // A reader's end opened without waiting for a writer.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  // The reader has to be there before the open below, which is otherwise refused as above.
  ASSERT_GE(reader, 0);
  WholeFileWriter page;
  ASSERT_TRUE(page.open(fifo));
  // These 16 bytes fit in the pipe's buffer, so one thread can write them all and read them
  // afterwards.
  ASSERT_TRUE(page.write("through the fifo"));
  ASSERT_TRUE(page.commit());
  // Zeroed and longer than the text, so the bytes read end in a NUL for the string comparison.
  char text[32] = {};
  EXPECT_EQ(::read(reader, text, sizeof text), 16);
  EXPECT_STREQ(text, "through the fifo");
  ::close(reader);
  // The FIFO is still the only name: it was written through, with no temporary file left beside
  // it.
  EXPECT_EQ(folder.names(), std::set<std::string>{"page.fifo"});
}

TEST(WholeFileWriter, KeepsTheModeOfTheFileItReplaces) {
  ScratchFolder folder;
  write_file(folder / "page.html", "before");
  // Mode 0640 is neither the 0644 a new file commonly gets nor the 0600 usual for a temporary one,
  // so it shows up only if it is carried over.
  fs::permissions(folder / "page.html",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(write_whole(folder.utf8("page.html"), {"after"}));
  EXPECT_EQ(fs::status(folder / "page.html").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

#endif

}  // namespace
