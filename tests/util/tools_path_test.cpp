/*
 * Exercises the path helpers on plain strings and the system helpers against real files, mounts
 * and processes. File tests write into a temporary folder that lives as long as the test's local
 * object. The priority test changes a forked child and learns the result from its exit status,
 * which is why the POSIX process headers are needed.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "TempDataFolder.h"
#include "util/Tools.h"

namespace hibiki {
namespace {

TEST(ToolsPath, SplitsVirtualAndNativePaths) {
  // Rows that end in a separator, such as "#:\" and "/", have a folder but an empty name, while
  // "plain.pdx" has a name but an empty folder.
  struct Case {
    std::string path, folder, name, ext;
  } cases[] = {
      {"#:\\a\\b.mdx", "#:\\a\\", "b.mdx", ".mdx"},
      {"3:\\x.mdx", "3:\\", "x.mdx", ".mdx"},
      {"C:\\songs\\ys.II\\op.mdx", "C:\\songs\\ys.II\\", "op.mdx", ".mdx"},
      {"C:\\dir.x\\noext", "C:\\dir.x\\", "noext", ""},
      {"#:\\", "#:\\", "", ""},
      {"/home/u/a.b/c.MDX", "/home/u/a.b/", "c.MDX", ".MDX"},
      {"/home/u/a:b\\c", "/home/u/", "a:b\\c", ""},
      {"/", "/", "", ""},
      {"plain.pdx", "", "plain.pdx", ".pdx"},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractVirtualFilePath(c.path), c.folder) << c.path;
    EXPECT_EQ(ExtractVirtualFileName(c.path), c.name) << c.path;
    EXPECT_EQ(ExtractVirtualFileExt(c.path), c.ext) << c.path;
  }
}

TEST(ToolsPath, BackslashTrailByteIsNoSeparator) {
  // "ソ" in code page 932 is 0x83 0x5C: its trail byte is the "\" byte.
  const std::string so = "\x83\x5C";
  const std::string path = "#:\\" + so + "\\" + so + ".mdx";
  EXPECT_EQ(ExtractVirtualFileName(path), so + ".mdx");
  // The folder is the bytes 23 3A 5C 83 5C 5C: the first and last 5C are separators, the middle
  // one is half of a character.
  EXPECT_EQ(ExtractVirtualFilePath(path), "#:\\" + so + "\\");
  EXPECT_EQ(ExtractVirtualFileName("#:\\a" + so), "a" + so);
}

TEST(ToolsPath, ChangeExtension) {
  // An empty extension removes the old one together with its dot.
  EXPECT_EQ(ChangeVirtualFileExt("3:\\x.mdx", ""), "3:\\x");
  EXPECT_EQ(ChangeVirtualFileExt("#:\\a\\b.mdx", ".pdx"), "#:\\a\\b.pdx");
  // The only dot lies in the folder, so the new extension is appended and "a.b" stays whole.
  EXPECT_EQ(ChangeVirtualFileExt("#:\\a.b\\c", ".pdx"), "#:\\a.b\\c.pdx");
  EXPECT_EQ(ChangeVirtualFileExt("/m/x.y/song.MDX", ".PDX"), "/m/x.y/song.PDX");
  EXPECT_EQ(ChangeVirtualFileExt("", ".x"), "");
}

TEST(ToolsPath, Links) {
  EXPECT_EQ(LinkToVirtualPath("/a//b/c.mdx"), "a\\b\\c.mdx");
  // Leading separators vanish and runs of them count as one, so three backslashes before "x" leave
  // just "x".
  EXPECT_EQ(LinkToVirtualPath("\\\\\\x"), "x");
  EXPECT_EQ(LinkToVirtualPath(""), "");
  EXPECT_EQ(VirtualPathToLink("snlk:///", "#:\\MDX\\My Song#2.mdx"), "snlk:///MDX/My%20Song%232.mdx");
  EXPECT_EQ(VirtualPathToLink("p/", "#:"), "p/");
}

TEST(ToolsSystem, FileSizeAndFirstLine) {
  testing::TempDataFolder home;
  const std::string f = home.Write("a.mdx", "Title line\r\nmore");
  // Ten title bytes, two for CR LF and four for "more" make 16. A missing file and a folder both
  // count as 0.
  EXPECT_EQ(GetFileSize(f), 16);
  EXPECT_EQ(GetFileSize(home.File("none")), 0);
  EXPECT_EQ(GetFileSize(home.Path()), 0);
  EXPECT_EQ(ReadFirstLine(f), "Title line");
  EXPECT_EQ(ReadFirstLine(home.File("none")), "");
}

TEST(ToolsSystem, PdxNameFromMdxHeader) {
  testing::TempDataFolder home;
  // The explicit lengths keep the zero bytes that a plain C string would end at. The literal is
  // split after \x1a because the "b" and "a" of "bank" would otherwise be read as more hex digits.
  // The rows show that a leading backslash is dropped, that an empty name becomes "bos.pdx", and
  // that a name of 126 bytes is accepted while 127 gives nothing.
  struct Case {
    std::string bytes, name;
  } cases[] = {
      {std::string("Title\r\n\x1a" "bank.pdx\0body", 19), "bank.pdx"},
      {std::string("T\r\n\x1a\\bank\0b", 11), "bank"},
      {std::string("T\r\n\x1a\0b", 6), "bos.pdx"},
      {std::string("T\r\n\x1a" "bank\0", 9), ""},   // the 0x00 is the file's last byte
      {std::string("T\r\n\x1a" "bank", 8), ""},
      {"no header at all", ""},
      {"T\r\n\x1a" + std::string(127, 'n') + std::string("\0b", 2), ""},
      {"T\r\n\x1a" + std::string(126, 'n') + std::string("\0b", 2), std::string(126, 'n')},
  };
  for (const Case& c : cases) EXPECT_EQ(MdxPdxName(home.Write("s.mdx", c.bytes)), c.name) << c.bytes;
}

TEST(ToolsSystem, DriveInformation) {
  const TDriveInfo root = ReadDriveInfo("/");
  EXPECT_TRUE(root.Valid);
  EXPECT_EQ(root.Root, "/");
  EXPECT_GT(root.MaximumComponentLength, 0u);
  // Only the root "#:\" is kept from the longer path, and the result is marked invalid.
  const TDriveInfo online = ReadDriveInfo("#:\\MDX\\");
  EXPECT_FALSE(online.Valid);
  EXPECT_EQ(online.Root, "#:\\");
  EXPECT_EQ(online.VolumeName, "");
  EXPECT_EQ(DriveKindName(""), "unknown! ");
  EXPECT_EQ(DriveKindName("/no/such/mount"), "No Root! ");
  // The kind of "/" depends on the machine, so only the width is checked: nine characters, as in
  // "unknown! " and "No Root! ".
  EXPECT_EQ(DriveKindName("/").size(), 9u);
  EXPECT_EQ(DriveKindName("/proc"), "unknown! ");
  const auto drives = ListLocalDrives();
  ASSERT_FALSE(drives.empty());
  EXPECT_EQ(drives[0], "/");
}

TEST(ToolsSystem, PriorityLevels) {
  // A larger nice value means a lower priority, so level 0 lies above level 1 in nice value and
  // level 4 below level 3.
  EXPECT_EQ(PriorityNiceValue(2), 0);
  EXPECT_EQ(PriorityNiceValue(7), 0);
  EXPECT_LT(PriorityNiceValue(4), PriorityNiceValue(3));
  EXPECT_GT(PriorityNiceValue(0), PriorityNiceValue(1));
  // In a child process, so that this test process keeps its priority.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Raising the nice value needs no privilege, so level 1 must give 10. Going down to -20
    // usually does need it, so both 10 and -20 are accepted afterwards.
    SetProcessPriority(1);
    bool lowered = getpriority(PRIO_PROCESS, 0) == 10;
    SetProcessPriority(5);  // may be refused: then nothing changes, silently
    int now = getpriority(PRIO_PROCESS, 0);
    // _exit leaves the child at once, without running exit handlers or flushing output buffers
    // copied from the parent.
    _exit(lowered && (now == 10 || now == -20) ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // The exit code has a meaning only after a normal exit, so WIFEXITED is tested first.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(ToolsSystem, BaseFolder) {
  testing::TempDataFolder home;
  EXPECT_EQ(GetDesktopPath(), home.Path());
  SetDesktopPath("/x/y/");
  // The trailing slash is dropped, so callers must add their own separator.
  EXPECT_EQ(GetDesktopPath(), "/x/y");
}

}  // namespace
}  // namespace hibiki
