// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "convert/ConvertList.h"

namespace hibiki {
namespace {

namespace fs = std::filesystem;

// Exercises the conversion list: how an entry's output path and tag are derived, how entries are
// limited and sorted, how a list is saved and loaded in two file versions, and which errors a drop
// reports. Tests that touch the disk use the fixture, which gives each one its own folder and
// removes it afterwards; the others work in memory. Load tests write bytes with File and pass the
// returned path to Load, which replaces whatever the list held.
class ConvertListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test programs running side by side, and the tests
    // within one, out of each other's folders.
    dir_ = fs::temp_directory_path() /
           ("hibiki-list-" + std::to_string(getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string File(const std::string& name, const std::string& bytes) {
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // its path is returned.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return (dir_ / name).string();
  }
  fs::path dir_;
};

TEST(EntryOutputPath, TheFolderRule) {
  const TOutputFolders local{"/out", false, "/net"};
  EXPECT_EQ(EntryOutputPath("/songs/a.mdx", local), "/out/a.wav");
  // The dot in the folder a.b must not be taken for the start of an extension.
  EXPECT_EQ(EntryOutputPath("/songs/a.b/noext", local), "/out/noext.wav");
  // A path beginning with "#:\" goes to the third folder, and its backslashes count as separators,
  // so the name is x alone.
  EXPECT_EQ(EntryOutputPath("#:\\mdx\\x.mdx", local), "/net/x.wav");
  // With the flag true the output lands beside its song instead of in /out.
  EXPECT_EQ(EntryOutputPath("/songs/a.mdx", {"/out", true, "/net"}), "/songs/a.wav");
  TencFile e;
  e.WaveFilename = "/out/a.wav";
  // The entry holds a .wav name; the extension of the chosen format is put in when the output is
  // asked for.
  EXPECT_EQ(EntryOutput(e, TAudioFormat::Mp3), "/out/a.mp3");
}

TEST(ConvertList, NewEntriesTakeTheTagFromTheTitleAndTheListsYearAndGenre) {
  TConvertList list;
  list.Settings().MP3ID3Year = "1993";
  list.Settings().MP3ID3Genre = 24;
  const TencFile e = list.MakeEntry("/s/a.mdx", "Title", {"/o", false, "/n"}, "3.100");
  EXPECT_EQ(e.WaveFilename, "/o/a.wav");
  // Padded with spaces: 5 characters and 24 spaces make 29.
  EXPECT_EQ(e.ID3.Title, "Title" + std::string(24, ' '));
  EXPECT_EQ(e.ID3.Comment, "dec:Hibiki2.60 enc:LAME3.100");
  EXPECT_EQ(e.ID3.Year, "1993");
  EXPECT_EQ(e.ID3.Genre, 24);
  EXPECT_TRUE(e.ID3.ID.empty());
}

TEST(ConvertList, TheEntryAfterTheLimitIsRefused) {
  TConvertList list;
  for (size_t i = 0; i < TConvertList::kMaxEntries; ++i) ASSERT_TRUE(list.Add({"p", "t", "w", {}}));
  // With 65535 entries in the list, the 65536th is refused and the count stays put.
  EXPECT_FALSE(list.Add({"p", "t", "w", {}}));
  EXPECT_EQ(list.Count(), 65535u);
}

TEST(ConvertList, SortsByEachKeyBothWays) {
  TConvertList list;
  list.Add({"/b/z.mdx", "beta", "/o/1.wav", {}});
  list.Add({"/a/y.mdx", "gamma", "/o/3.wav", {}});
  list.Add({"/c/x.mdx", "Alpha", "/o/2.wav", {}});
  auto order = [&] {
    std::string s;
    // Index 3 of "/b/z.mdx" is z, the file's letter, so the order of the list reads as three
    // letters.
    for (const auto& e : list.Entries()) s += e.FullPath.substr(3, 1);
    return s;
  };
  const std::tuple<TSortKey, bool, std::string> cases[] = {
      {TSortKey::FullPath, true, "yzx"}, {TSortKey::FullPath, false, "xzy"},
      {TSortKey::FileName, true, "xyz"}, {TSortKey::Title, true, "xzy"},  // byte-wise: "A" < "b"
      {TSortKey::Output, true, "zxy"},   {TSortKey::Output, false, "yxz"},
  };
  // Each case sorts the order the previous one left; no two entries share a key, so the starting
  // order cannot affect the result.
  for (const auto& [key, ascending, expected] : cases) {
    list.Sort(key, ascending);
    EXPECT_EQ(order(), expected) << static_cast<int>(key) << ascending;
  }
}

TEST_F(ConvertListTest, Version02RoundTripsAndMissingKeysKeepTheirDefaults) {
  TConvertList list;
  list.Settings().LoopMax = 5;
  list.Settings().UseFadeout = false;
  list.Settings().FileFormat = 1;
  list.Settings().MP3ID3Year = "2001";
  // The title is Shift_JIS in memory. Save must turn it into UTF-8 and Load back again, or the
  // entries would not compare equal below.
  TencFile e{"/songs/a.mdx", "\x83\x65\x83\x58\x83\x67", "/out/a.wav",
             TagFromTitle("\x83\x65\x83\x58\x83\x67")};
  e.ID3.Genre = 7;
  list.Add(e);
  list.Add({"/songs/b.mdx", "b", "/out/b.wav", {}});
  const std::string path = (dir_ / "list.mpp").string();
  ASSERT_TRUE(list.Save(path));
  std::ifstream in(path);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A search with rfind from position 0 can match only at the very start, so this checks a prefix.
  EXPECT_EQ(text.rfind("[ID]\nID=HibikiMP3ListFile Ver0.2\n[MPPSetting]\nTotalVolume=1024\n", 0),
            0u)
      << text;
  EXPECT_NE(text.find("UseFadeout=0\n"), std::string::npos);
  EXPECT_NE(text.find("Title=テスト\n"), std::string::npos);  // UTF-8 in the file
  TConvertList read;
  std::string message;
  ASSERT_TRUE(read.Load(path, true, message));
  EXPECT_EQ(read.Entries(), list.Entries());
  EXPECT_EQ(read.Settings(), list.Settings());
  // Without an MP3 encoder an MP3 list becomes a WAV list.
  ASSERT_TRUE(read.Load(path, false, message));
  EXPECT_EQ(read.Settings().FileFormat, 0);
  // Only the ID and one entry: the settings are the defaults.
  File("short.mpp",
       "[ID]\nID=HibikiMP3ListFile "
       "Ver0.2\n[MPPSetting]\nLoopMax=x\n[file0]\nFullPath=/a.mdx\nWaveFilename=/a.wav\n"
       "[file1]\nFullPath=\nWaveFilename=/b.wav\n");
  ASSERT_TRUE(read.Load((dir_ / "short.mpp").string(), true, message));
  // "LoopMax=x" is no number and leaves the default. The list held LoopMax 5 from the load before,
  // so this also shows that Load resets the settings first.
  EXPECT_EQ(read.Settings(), TMPPSetting{});
  ASSERT_EQ(read.Count(), 1u);  // the entry without a path is skipped
  EXPECT_EQ(read.Entries()[0].FullPath, "/a.mdx");
}

TEST_F(ConvertListTest, AnotherVersionLoadsAsAnEmptyListWithTheDefaults) {
  TConvertList list;
  list.Add({"p", "t", "w", {}});
  // Entries and settings are filled in first, so the first refused file must clear them rather
  // than leave them.
  list.Settings().LoopMax = 9;
  std::string message;
  for (const std::string& bytes :
       {std::string("[ID]\nID=HibikiMP3ListFile Ver0.3\n[file0]\nFullPath=/a\nWaveFilename=/b\n"),
        std::string("garbage"), std::string()}) {
    EXPECT_FALSE(list.Load(File("other.mpp", bytes), true, message));
    EXPECT_EQ(message, TConvertList::kUnknownVersionText);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.Settings(), TMPPSetting{});
  }
  // A missing file: an empty list, no message.
  EXPECT_TRUE(list.Load((dir_ / "none.mpp").string(), true, message));
  // The message still held the unknown version text from the loop, so Load has to empty it.
  EXPECT_TRUE(message.empty());
}

// A version 0.1 string: one length byte, then the text, so "title" is 5 and its five characters. A
// length above 255 would not fit the byte.
std::string Str01(const std::string& s) { return std::string(1, static_cast<char>(s.size())) + s; }

TEST_F(ConvertListTest, Version01IsReadAndItsDamageEndsTheList) {
  // The explicit length 4 keeps the zero bytes, which would otherwise end the literal after its
  // first byte.
  std::string bytes = Str01("HibikiMP3ListFile(mpp) Ver0.1") + std::string("\x02\0\0\0", 4);
  auto entry = [](const std::string& path) {
    // Fields carry no names, so their order is the format: path, title, output, four tag texts,
    // the year, the genre as a single byte (0x24 is 36) and a last string, here empty.
    return Str01(path) + Str01("title") + Str01(path + ".wav") + Str01("t") + Str01("a") +
           Str01("al") + Str01("c") + Str01("1999") + "\x24" + Str01("");
  };
  bytes += entry("/one.mdx") + entry("/two.mdx");
  TConvertList list;
  std::string message;
  ASSERT_TRUE(list.Load(File("old.mpp", bytes), true, message));
  ASSERT_EQ(list.Count(), 2u);
  EXPECT_EQ(list.Entries()[1].FullPath, "/two.mdx");
  EXPECT_EQ(list.Entries()[1].ID3.Year, "1999");
  EXPECT_EQ(list.Entries()[1].ID3.Genre, 36);
  EXPECT_EQ(list.Settings(), TMPPSetting{});
  // Cut in the middle of the second entry: the first stays.
  ASSERT_TRUE(list.Load(File("cut.mpp", bytes.substr(0, bytes.size() - 10)), true, message));
  // The 10 bytes cut off are the empty string (1), the genre (1), the year (5), "c" (2) and the
  // last letter of "al", so the second entry breaks off inside a text.
  EXPECT_EQ(list.Count(), 1u);
}

TEST_F(ConvertListTest, ADropNamesEachKindOfErrorOnceInItsOrder) {
  fs::create_directories(dir_ / "folder");
  const std::string song = File("a.mdx", "x");
  const std::string text = File("a.txt", "x");
  const auto classified = [](const std::string& p) { return p.ends_with(".mdx"); };
  std::vector<TDropError> errors;
  for (const std::string& p :
       {text, (dir_ / "folder").string(), song, (dir_ / "gone.mdx").string(), text}) {
    TDropError error{};
    if (DropErrorOf(p, classified, error)) errors.push_back(error);
  }
  // The text file counts twice, the folder and the missing file once each; the song gives no
  // error.
  EXPECT_EQ(errors.size(), 4u);
  // The summary has its own order: the folder comes first although the text file was met first,
  // and the repeated error is named once.
  EXPECT_EQ(DropSummary(errors),
            "以下のエラーが検出されました。\n\nフォルダ内一括登録は未対応です。\nファイルが見つかり"
            "ませんでした。\n"
            "対応していないファイル形式です。\n");
  EXPECT_EQ(DropSummary({}), "");
}

}  // namespace
}  // namespace hibiki
