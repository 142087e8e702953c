// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

#include "ui/core/CommandTable.h"
#include "util/PlainUiHost.h"
#include "util/SimpleDialog.h"

namespace hibiki {
namespace {

// Checks the table of shortcut keys: its built-in commands and default keys, the naming and
// matching of key codes, and the key file that stores changed bindings. The first tests use a
// table in memory. The KeyFileTest cases give the table a path of their own, write or save a file
// there and compare what a load makes of it. Messages to the user land in the fixture's
// PlainUiHost, where the tests count and read them.
TEST(CommandTable, HoldsTheRegisteredCommandsInOrder) {
  const TKeyDef table;
  ASSERT_EQ(table.Count(), 128);
  const auto& e = table.Entries();
  EXPECT_EQ(e[0].Number, 0);
  EXPECT_EQ(e[1].Number, 1050);
  EXPECT_EQ(e[3].Number, 1052);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(e[static_cast<size_t>(i)].Identifier, "nil");
    EXPECT_EQ(e[static_cast<size_t>(i)].Description, "未定義");
    EXPECT_EQ(e[static_cast<size_t>(i)].Key, 0);
  }
  EXPECT_EQ(e[4].Number, 100);
  EXPECT_EQ(e.back().Number, 1305);
  std::set<std::string> identifiers;
  for (size_t i = 5; i < e.size(); ++i) {
    EXPECT_LT(e[i - 1].Number, e[i].Number);
    EXPECT_NE(e[i].Identifier, "nil") << e[i].Number;
    EXPECT_TRUE(identifiers.insert(e[i].Identifier).second) << e[i].Identifier;
  }
  EXPECT_EQ(table.IndexOf(721), -1);
  EXPECT_EQ(table.IndexOf(725), -1);
  EXPECT_EQ(DefaultCommand(721).Identifier, "SoundOutWaveOut");
}

TEST(CommandTable, DefaultKeyTexts) {
  const TKeyDef table;
  const std::pair<int32_t, const char*> cases[] = {
      {100, "Shift+'N'"},  {102, "NoAssign"},  {250, "Shift+UP"}, {253, "Shift+LEFT"},
      {254, "OEM_4-["},    {255, "OEM_6-]"},   {300, "F1"},       {311, "F12"},
      {400, "RETURN"},     {401, "BACK"},      {402, "ESCAPE"},   {403, "Shift+RETURN"},
      {405, "Ctrl+SPACE"}, {406, "SPACE"},     {409, "PRIOR"},    {413, "OEM_5-\\"},
      {501, "'0'"},        {503, "Ctrl+'0'"},  {510, "'1'"},      {517, "'8'"},
      {518, "Shift+'1'"},  {525, "Shift+'8'"}, {1104, "NoAssign"}};
  for (const auto& [number, text] : cases) {
    const int32_t i = table.IndexOf(number);
    // Stops here on -1, which the cast below would turn into a huge index.
    ASSERT_GE(i, 0) << number;
    EXPECT_EQ(KeyText(table.Entries()[static_cast<size_t>(i)]), text) << number;
  }
  EXPECT_EQ(DefaultCommand(517).Identifier, "MuteCh08");
  EXPECT_EQ(DefaultCommand(525).Description, "Ch.16 ミュート反転");
}

TEST(CommandTable, CaptureTakesEveryKeyButModifiersAndMouseButtons) {
  // 0x1B0 must give 0 and not be cut to its low byte, 0xB0, which is a real key
  // (MEDIA_NEXT_TRACK).
  const std::pair<uint32_t, int32_t> cases[] = {{'K', 'K'}, {'7', '7'}, {0xB3, 0xB3}, {112, 112},
                                                {16, -1},   {17, -1},   {18, -1},     {1, -1},
                                                {2, -1},    {4, -1},    {0x1B0, 0}};
  for (const auto& [code, captured] : cases) EXPECT_EQ(CapturedKeyCode(code), captured) << code;
}

TEST(CommandTable, KeyNames) {
  EXPECT_EQ(KeyName(0), "NoAssign");
  EXPECT_EQ(KeyName('A'), "'A'");
  EXPECT_EQ(KeyName(135), "F24");
  EXPECT_EQ(KeyName(96), "NUMPAD0");
  EXPECT_EQ(KeyName(254), "OEM_CLEAR");
  EXPECT_EQ(KeyName(0xB0), "MEDIA_NEXT_TRACK");
  EXPECT_EQ(KeyName(0xB1), "MEDIA_PREV_TRACK");
  EXPECT_EQ(KeyName(0xB2), "MEDIA_STOP");
  EXPECT_EQ(KeyName(0xB3), "MEDIA_PLAY_PAUSE");
  // Codes without a name give an empty text, as do those that do not fit in a byte.
  EXPECT_EQ(KeyName(200), "");
  EXPECT_EQ(KeyName(0x1FF), "");
}

TEST(CommandTable, FindBindingMatchesModifiersExactlyAndPrefersTheEarlierEntry) {
  TKeyDef table;
  EXPECT_EQ(table.NumberAt(table.FindBinding('1', false, false, false)), 510);
  EXPECT_EQ(table.NumberAt(table.FindBinding('1', true, false, false)), 518);
  EXPECT_EQ(table.FindBinding('9', false, false, false), -1);
  // An extra modifier spoils the match, even though '1' alone is bound.
  EXPECT_EQ(table.FindBinding('1', false, false, true), -1);
  // Key 0 marks an unassigned entry, such as 102 by default, so looking it up must not find one of
  // those.
  EXPECT_EQ(table.FindBinding(0, false, false, false), -1);
  // Bind the stop command to SPACE too: the earlier entry (103) wins over 406.
  table.Entries()[static_cast<size_t>(table.IndexOf(103))] = {103, "sdStop", "", vk::Space};
  EXPECT_EQ(table.NumberAt(table.FindBinding(vk::Space, false, false, false)), 103);
}

// Gives each test a key file in the temporary folder; the process id in its name keeps test
// programs running at the same time apart.
class KeyFileTest : public ::testing::Test {
 protected:
  std::string path_ = (std::filesystem::temp_directory_path() /
                       ("hibiki-keys-" + std::to_string(getpid()) + ".key"))
                          .string();
  void SetUp() override {
    ui_.SetQuiet(true);
    SetShowMessageHandle(&ui_);
  }
  void TearDown() override {
    // Unregistered here because ui_ is destroyed with the fixture and the global pointer would
    // outlive it.
    SetShowMessageHandle(nullptr);
    // Covers the names under which damaged files are kept. remove_all is needed because one test
    // puts a folder at path_, and it accepts names that do not exist.
    for (const char* suffix : {"", ".old", ".old.2", ".old.3"})
      std::filesystem::remove_all(path_ + suffix);
  }
  std::string Read(const std::string& path) {
    // Binary mode keeps the bytes as they are, so the comparisons see the exact line ends.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  PlainUiHost ui_;
  // The temporary stream closes at the end of the statement, so the text is on disk before a test
  // loads it.
  void Write(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }
};

TEST_F(KeyFileTest, RoundTripKeepsChangedBindings) {
  TKeyDef saved(path_);
  auto& e = saved.Entries()[static_cast<size_t>(saved.IndexOf(102))];
  e.Key = 'K';
  e.Ctrl = e.Alt = true;
  ASSERT_TRUE(saved.Save());
  std::ifstream in(path_, std::ios::binary);
  std::string first;
  std::getline(in, first);
  // getline removes only the "\n"; the "\r" left over shows that the file has CRLF line ends.
  EXPECT_EQ(first, "[KeyDef0]\r");
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("nil=0\r\n"), std::string::npos);
  // 393291 = 0x60000 + 75: the key code sits in the low bits and the modifiers above 0xFFFF.
  EXPECT_NE(text.find("sdPlay=393291\r\n"), std::string::npos);  // 'K' + Ctrl + Alt
  TKeyDef loaded(path_);
  ASSERT_TRUE(loaded.Load());
  EXPECT_EQ(loaded.Entries(), saved.Entries());
}

TEST_F(KeyFileTest, ValuesZeroMissingOrDamagedLeaveTheDefault) {
  // Only sdPlay carries a usable value. The zero, the unreadable text, the nil line and the line
  // under another section must each leave their entry alone, and the damaged one must not stop
  // sdPlay from being read.
  Write(
      "[KeyDef0]\r\nsdStop=0\r\nsdPlay=65619\r\nsdPause=abc\r\nnil=65\r\n[Other]\r\nsdSeekTop="
      "66\r\n");
  TKeyDef table(path_);
  EXPECT_FALSE(table.Load());  // the damaged value: see DamagedFilesAreKeptAndToldAbout
  const auto at = [&](int32_t n) { return table.Entries()[static_cast<size_t>(table.IndexOf(n))]; };
  EXPECT_EQ(KeyText(at(103)), "Shift+'S'");
  // 65619 = 0x10000 + 83. Command 102 has no key by default, so this text can only come from the
  // file.
  EXPECT_EQ(KeyText(at(102)), "Shift+'S'");  // 65619 = Shift + 'S'
  EXPECT_EQ(KeyText(at(104)), "Shift+'P'");
  EXPECT_EQ(KeyText(at(105)), "Shift+'X'");
  EXPECT_EQ(table.Entries()[0].Key, 0);
}

TEST_F(KeyFileTest, NoAssignIsWrittenAsZeroAndTheDefaultReturns) {
  TKeyDef table(path_);
  table.Entries()[static_cast<size_t>(table.IndexOf(406))].Key = 0;
  ASSERT_TRUE(table.Save());
  TKeyDef next(path_);
  ASSERT_TRUE(next.Load());
  // A stored 0 reads as "no value", so clearing a key lasts only until the next load.
  EXPECT_EQ(KeyText(next.Entries()[static_cast<size_t>(next.IndexOf(406))]), "SPACE");
}

// One damaged byte used to reset every binding at close without a word: the file
// is kept under a name of its own (never over an earlier one), the user is told,
// and the bindings that can still be read are used.
TEST_F(KeyFileTest, DamagedFilesAreKeptAndToldAbout) {
  const std::string damaged[] = {
      "[KeyDeg0]\r\nsdPlay=65619\r\n",               // the section line
      "[KeyDef0]\r\nsdPlay=65619\r\nsdStop=8x\r\n",  // a value
      "[KeyDef0]\r\nsdPlay=65619\r\nsdSt\x01p\r\n",  // a line without "="
  };
  std::vector<std::string> kept;
  // All rounds share one path, so each finds the files kept by the rounds before and has to pick
  // the next free name.
  for (const std::string& text : damaged) {
    SCOPED_TRACE(text);
    Write(text);
    ui_.ClearMessages();
    TKeyDef table(path_);
    EXPECT_FALSE(table.Load());
    // The binding is recovered in every round, even where the section line itself is damaged.
    EXPECT_EQ(KeyText(table.Entries()[static_cast<size_t>(table.IndexOf(102))]), "Shift+'S'");
    ASSERT_FALSE(table.KeptAs().empty());
    EXPECT_EQ(Read(table.KeptAs()), text);
    ASSERT_EQ(ui_.Messages().size(), 1u);
    EXPECT_NE(ui_.Messages()[0].find(table.KeptAs()), std::string::npos);
    // The damaged file was moved, not copied, which leaves the path free for the save below.
    EXPECT_FALSE(std::filesystem::exists(path_));
    kept.push_back(table.KeptAs());
    ASSERT_TRUE(table.Save());  // the close writes a sound file beside the kept one
  }
  EXPECT_EQ(kept, (std::vector<std::string>{path_ + ".old", path_ + ".old.2", path_ + ".old.3"}));
  // Read again after the last round, to show that no later round wrote over an earlier kept file.
  for (size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(Read(kept[i]), damaged[i]);
}

TEST_F(KeyFileTest, AFileThatCannotBeWrittenIsToldAbout) {
  TKeyDef table(path_);
  table.Load();
  // The inner folder keeps path_ from being empty, so it cannot simply be removed to make room for
  // the file.
  std::filesystem::create_directories(path_ + "/inside");  // a folder where the file belongs
  EXPECT_FALSE(table.SaveTellingFailure());
  ASSERT_EQ(ui_.Messages().size(), 1u);
  EXPECT_NE(ui_.Messages()[0].find(TKeyDef::kSaveFailedText), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(path_ + "/inside"));
}

TEST_F(KeyFileTest, MissingFileGivesTheDefaults) {
  TKeyDef table(path_ + ".none");
  // False does not mean an unusable table: with no file to read, it still holds every default.
  EXPECT_FALSE(table.Load());
  EXPECT_EQ(table.Entries(), TKeyDef().Entries());
}

}  // namespace
}  // namespace hibiki
