// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <thread>
#include <vector>

#include "TempDataFolder.h"
#include "util/PlainUiHost.h"
#include "util/SimpleDialog.h"
#include "util/TermLog.h"

namespace hibiki {
namespace {

// Splits "yyyymmdd-hhnnss(ms):[tag] text" into tag and text; false for any other form.
bool ParseLine(const std::string& line, std::string& tag, std::string& text) {
  // The bound is checked for each character, so a short line gives false instead of a read past
  // its end.
  auto digits = [&](size_t from, size_t n) {
    for (size_t i = from; i < from + n; ++i)
      if (i >= line.size() || !std::isdigit(static_cast<unsigned char>(line[i]))) return false;
    return true;
  };
  // The fixed part is 16 characters long, as in "20250131-235959(". The size test stands before
  // the direct accesses to positions 8 and 15.
  if (!digits(0, 8) || line.size() < 16 || line[8] != '-' || !digits(9, 6) || line[15] != '(')
    return false;
  size_t i = 16;
  while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) ++i;
  // i still at 16 means there were no milliseconds. Their number of digits is free, so the rest is
  // found from i, not from a fixed position.
  if (i == 16 || line.compare(i, 3, "):[") != 0) return false;
  // The first "] " ends the tag, so the text after it may contain brackets itself.
  const size_t close = line.find("] ", i + 3);
  if (close == std::string::npos) return false;
  tag = line.substr(i + 3, close - (i + 3));
  text = line.substr(close + 2);
  return true;
}

// getline drops the line ends, and a final line end does not add an empty line, so the count is
// that of the written lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

TEST(TermLog, EachStartBeginsANewFile) {
  testing::TempDataFolder home;
  ASSERT_TRUE(TermLogStart());
  EXPECT_EQ(TermLogPath(), home.File("terminal.log"));
  ASSERT_TRUE(TermLog("Run1", "first run"));
  // Cuts the file, so the Run1 line must be gone below.
  ASSERT_TRUE(TermLogStart());
  ASSERT_TRUE(TermLog("Init", "Settings"));
  TermLogEnd();
  EXPECT_FALSE(TermLog("After", "end"));

  const auto lines = Lines(home.Read("terminal.log"));
  // One line comes from the start itself, the other is the Init line.
  ASSERT_EQ(lines.size(), 2u);
  std::string tag, text;
  ASSERT_TRUE(ParseLine(lines[0], tag, text)) << lines[0];
  EXPECT_EQ(tag, "Start");
  EXPECT_EQ(text, "terminal.log");
  ASSERT_TRUE(ParseLine(lines[1], tag, text)) << lines[1];
  EXPECT_EQ(tag, "Init");
  EXPECT_EQ(text, "Settings");
}

// A start that may be a second instance holds its lines: the running instance's
// log is cut only once this run turns out to own it.
TEST(TermLog, AHeldStartLeavesTheRunningLogUntilItOwnsIt) {
  testing::TempDataFolder home;
  ASSERT_TRUE(TermLogStart());
  ASSERT_TRUE(TermLog("Running", "first instance"));
  // Both instances are played by this one process: from here on it acts as the second one.
  ASSERT_TRUE(TermLogHold());
  // True although nothing reaches the file yet; the line is held in the meantime.
  ASSERT_TRUE(TermLog("Second", "hands over"));
  EXPECT_EQ(Lines(home.Read("terminal.log")).size(), 2u);  // untouched so far
  ASSERT_TRUE(TermLogRelease(TTermLogRelease::Append));
  ASSERT_TRUE(TermLog("Second", "ends"));
  auto lines = Lines(home.Read("terminal.log"));
  // Two lines of the first run, the two of "Second", and one that the held start adds itself.
  ASSERT_EQ(lines.size(), 5u);
  std::string tag, text;
  ASSERT_TRUE(ParseLine(lines[1], tag, text));
  EXPECT_EQ(text, "first instance");

  ASSERT_TRUE(TermLogHold());
  ASSERT_TRUE(TermLog("Own", "run"));
  ASSERT_TRUE(TermLogRelease(TTermLogRelease::Fresh));
  lines = Lines(home.Read("terminal.log"));
  // Fresh drops the five older lines and keeps what was held: the start's own line and "Own".
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_TRUE(ParseLine(lines[1], tag, text));
  EXPECT_EQ(tag, "Own");
  TermLogEnd();
}

TEST(TermLog, LinesFromManyThreadsStayWhole) {
  testing::TempDataFolder home;
  ASSERT_TRUE(TermLogStart());
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      // Each thread repeats one letter that follows from its tag, T0 with a to T3 with d, so a
      // mixed line can be recognised.
      for (int i = 0; i < 50; ++i)
        TermLog("T" + std::to_string(t), std::string(100, char('a' + t)));
    });
  for (auto& th : threads) th.join();
  TermLogEnd();
  const auto lines = Lines(home.Read("terminal.log"));
  // 4 threads with 50 lines each, plus the start line.
  ASSERT_EQ(lines.size(), 201u);
  for (size_t i = 1; i < lines.size(); ++i) {
    std::string tag, text;
    ASSERT_TRUE(ParseLine(lines[i], tag, text)) << lines[i];
    // Guards the access to tag[1] below.
    ASSERT_EQ(tag.size(), 2u);
    EXPECT_EQ(text, std::string(100, static_cast<char>('a' + (tag[1] - '0')))) << lines[i];
  }
}

TEST(SimpleDialogs, GoThroughTheHost) {
  PlainUiHost ui;
  ui.SetQuiet(true);
  SetShowMessageHandle(&ui);
  SimpleMessage("Hibiki", "メッセージ");
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0], "メッセージ");
  ui.SetConfirmAnswer(Confirm::Yes);
  EXPECT_TRUE(SimpleConfirm("Hibiki", "削除しますか?", kConfirmIconWarning));
  ui.SetConfirmAnswer(Confirm::No);
  EXPECT_FALSE(SimpleConfirm("Hibiki", "削除しますか?", kConfirmIconWarning));
  ui.SetConfirmAnswer(Confirm::Cancel);
  // Only Yes counts as consent; Cancel is treated like No.
  EXPECT_FALSE(SimpleConfirm("Hibiki", "削除しますか?", 0));
  std::string value = "keep";
  SimpleInputQuery("caption", "prompt", value);
  // Without an answer the caller's text stays as it was.
  EXPECT_EQ(value, "keep");
  // With no host set, questions are answered with false instead of failing. It also removes the
  // pointer to the local host before that goes out of scope.
  SetShowMessageHandle(nullptr);
  EXPECT_FALSE(SimpleConfirm("c", "t", 0));
  EXPECT_FALSE(SimpleInputQuery("c", "p", value));
  EXPECT_EQ(value, "keep");
}

}  // namespace
}  // namespace hibiki
