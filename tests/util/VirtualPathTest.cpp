// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "util/VirtualPath.h"

namespace hibiki {
namespace {

// A character and a colon at the start make a path virtual, so backslashes split it. In a native
// path only "/" does, which is why "a:b\c" stays one name. The extension begins at a dot in the
// name, so the one in "ys.II" does not count.
TEST(VirtualPath, SplitsVirtualAndNativePaths) {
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
      // Relative native names in UTF-8: "テ" is E3 83 86, whose bytes read as
      // code page 932 would swallow the dot.
      {"テスト.mdx", "", "テスト.mdx", ".mdx"},
      {"jp/テスト.mdx", "jp/", "テスト.mdx", ".mdx"},
      {"jp.d/ノ", "jp.d/", "ノ", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    // The folder keeps its closing separator, so folder and name joined give the path back in
    // every case.
    EXPECT_EQ(ExtractVirtualFilePath(c.path), c.folder) << c.path;
    EXPECT_EQ(ExtractVirtualFileName(c.path), c.name) << c.path;
    EXPECT_EQ(ExtractVirtualFileExt(c.path), c.ext) << c.path;
  }
}

TEST(VirtualPath, BackslashTrailByteIsNoSeparator) {
  // "ソ" in code page 932 is 0x83 0x5C: its trail byte is the "\" byte.
  const std::string so = "\x83\x5C";
  // Splitting at the last 0x5C byte would cut the second "ソ" in half and leave ".mdx" as the name.
  const std::string path = "#:\\" + so + "\\" + so + ".mdx";
  EXPECT_EQ(ExtractVirtualFileName(path), so + ".mdx");
  EXPECT_EQ(ExtractVirtualFilePath(path), "#:\\" + so + "\\");
  EXPECT_EQ(ExtractVirtualFileName("#:\\a" + so), "a" + so);
}

TEST(VirtualPath, ChangeExtension) {
  EXPECT_EQ(ChangeVirtualFileExt("3:\\x.mdx", ""), "3:\\x");
  EXPECT_EQ(ChangeVirtualFileExt("#:\\a\\b.mdx", ".pdx"), "#:\\a\\b.pdx");
  // The only dot is in the folder, so the extension is appended.
  EXPECT_EQ(ChangeVirtualFileExt("#:\\a.b\\c", ".pdx"), "#:\\a.b\\c.pdx");
  EXPECT_EQ(ChangeVirtualFileExt("/m/x.y/song.MDX", ".PDX"), "/m/x.y/song.PDX");
  // An empty path stays empty instead of turning into a file named ".x".
  EXPECT_EQ(ChangeVirtualFileExt("", ".x"), "");
}

TEST(VirtualPath, Links) {
  EXPECT_EQ(LinkToVirtualPath("/a//b/c.mdx"), "a\\b\\c.mdx");
  EXPECT_EQ(LinkToVirtualPath("\\\\\\x"), "x");
  EXPECT_EQ(LinkToVirtualPath(""), "");
  // The drive is dropped and separators turn into "/". A bare "#" would start a URL's fragment, so
  // it is written %23.
  EXPECT_EQ(VirtualPathToLink("snlk:///", "#:\\MDX\\My Song#2.mdx"),
            "snlk:///MDX/My%20Song%232.mdx");
  EXPECT_EQ(VirtualPathToLink("p/", "#:"), "p/");
}

}  // namespace
}  // namespace hibiki
