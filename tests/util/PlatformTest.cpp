// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempDataFolder.h"
#include "util/Platform.h"

namespace hibiki {
namespace {

TEST(Platform, PriorityLevels) {
  EXPECT_EQ(PriorityNiceValue(2), 0);
  EXPECT_EQ(PriorityNiceValue(7), 0);
  EXPECT_LT(PriorityNiceValue(4), PriorityNiceValue(3));
  EXPECT_GT(PriorityNiceValue(0), PriorityNiceValue(1));
  // In a child process, so that this test process keeps its priority.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    SetProcessPriority(1);
    bool lowered = getpriority(PRIO_PROCESS, 0) == 10;
    SetProcessPriority(5);  // may be refused: then nothing changes, silently
    int now = getpriority(PRIO_PROCESS, 0);
    _exit(lowered && (now == 10 || now == -20) ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(Platform, BaseFolder) {
  testing::TempDataFolder home;
  EXPECT_EQ(GetDesktopPath(), home.Path());
  SetDesktopPath("/x/y/");
  EXPECT_EQ(GetDesktopPath(), "/x/y");
}

}  // namespace
}  // namespace hibiki
