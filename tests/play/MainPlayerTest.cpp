// SPDX-License-Identifier: GPL-3.0-or-later
// The main player, the dispatcher and the key handler over the stand-in driver
// and a real folder listing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "SpineFixture.h"
#include "engine/driver/SndDrv.h"
#include "files/FileBrowser.h"
#include "files/MainFileCtl.h"
#include "play/MainPlayer.h"
#include "play/PlayModes.h"
#include "ui/core/CommandAvailability.h"
#include "ui/core/CommandTable.h"
#include "ui/core/KeyHandler.h"
#include "ui/core/MainCommands.h"
#include "files/Playlist.h"
#include "util/Settings.h"

namespace hibiki::test {
namespace {

struct RecordingWindow final : IMainWindowCommands {
  int closes = 0;
  std::vector<int32_t> menus;
  // The windows opened, each with whether ModalDialogOpen was set meanwhile.
  std::vector<std::pair<std::string, bool>> windows;
  const TPlayerWindowFlags* flags = nullptr;
  void CloseMainWindow() override { ++closes; }
  void ShowPopupMenu(int32_t command) override { menus.push_back(command); }
  void Opened(const char* name) {
    windows.emplace_back(name, flags != nullptr && flags->ModalDialogOpen());
  }
  void ShowAbout() override { Opened("about"); }
  void ShowCatalogCompress() override { Opened("catalog"); }
  void SelectSkin() override { Opened("skin"); }
  void ShowSetup() override { Opened("setup"); }
  void ShowVisualSetup() override { Opened("visual"); }
  void ShowMXDRVConfig() override { Opened("mxdrv"); }
  std::vector<std::string> helps;
  void OpenHelp(const std::string& path) override { helps.push_back(path); }
  // The save dialog: what it was offered, and the name it answers.
  std::vector<std::string> playlistOffers;
  std::string playlistAnswer;
  std::string ChoosePlaylistFile(const std::string& suggested) override {
    Opened("playlist");
    playlistOffers.push_back(suggested);
    return playlistAnswer;
  }
};

class MainPlayerTest : public SpineFixture {
 protected:
  void SetUp() override {
    SpineFixture::SetUp();
    control_->Detach();
    const std::string song = "testsong loop=0 end=2000 fade=100 signal=0 value=0 channels=1";
    for (const char* name : {"a.mdx", "b.mdx", "c.mdx"}) WriteSong(name, song);
    std::filesystem::create_directories(dir_ / "sub");
    WriteSong("sub/z.mdx", song);
    player_ = std::make_unique<TMainPlayer>(*host_, window_, display_);
    browser_ = std::make_unique<TFileBrowser>(*host_, *player_, (dir_ / "catalog").string());
    player_->SetFileList(&browser_->List(), &browser_->Files());
    player_->Control().Attach();
    player_->Control().SetOnSongEnded([this] { player_->SongEnded(); });
    commands_ = std::make_unique<TMainCommands>(*host_, window_, *player_, browser_->List(),
                                                browser_->Files(), ui_);
    keys_ = std::make_unique<TKeyHandler>(table_, *commands_, browser_->Files(), *player_);
    ASSERT_TRUE(browser_->ListFolder(dir_.string()));
  }
  void TearDown() override {
    player_->Control().Detach();
    keys_.reset();
    commands_.reset();
    browser_.reset();
    player_.reset();
    SpineFixture::TearDown();
  }

  int32_t Row(const std::string& name) { return browser_->Files().FindByName(name, false, false); }
  void PlayRow(const std::string& name) {
    browser_->Files().SelectRow(Row(name));
    ASSERT_TRUE(commands_->Execute(400));
    ASSERT_FALSE(sdIsStopped());
  }
  // Renders until the song has ended and the end-of-song chain has run.
  void PlayToEnd() {
    const int before = window_.nextSongSignals;
    for (int i = 0; i < 50 && window_.nextSongSignals == before; ++i) {
      RenderBlocks(1);
      host_->ProcessPending();
    }
    ASSERT_GT(window_.nextSongSignals, before) << "the song never ended";
  }
  std::string PlayingName() {
    const int32_t row = browser_->Files().PlayingRow();
    return sdIsStopped() || row < 0 ? std::string() : browser_->Files().GetName(row);
  }

  IPlayDisplay display_;
  RecordingWindow ui_;
  TKeyDef table_;
  std::unique_ptr<TMainPlayer> player_;
  std::unique_ptr<TFileBrowser> browser_;
  std::unique_ptr<TMainCommands> commands_;
  std::unique_ptr<TKeyHandler> keys_;
};

TEST_F(MainPlayerTest, PlayModesAtTheEndOfASong) {
  struct Case {
    int32_t mode;
    const char* first;
    const char* next;  // "" : nothing plays
  };
  const Case cases[] = {{pmAll, "a.mdx", "b.mdx"},
                        {pmAll, "c.mdx", ""},
                        {pmAllRepeat, "c.mdx", "a.mdx"},
                        {pmSingle, "b.mdx", "b.mdx"},
                        {pmNone, "a.mdx", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(PlayModeCaption(c.mode)) + " from " + c.first);
    player_->SetPlayMode(c.mode);
    PlayRow(c.first);
    PlayToEnd();
    EXPECT_EQ(PlayingName(), c.next);
  }
}

// A playlist opens as a list of its songs in its order: relative, absolute and
// missing entries, the missing one left out with a message; the play modes
// walk its rows, and going up leaves it.
TEST_F(MainPlayerTest, APlaylistPlaysInItsOrderWithThePlayModes) {
  std::ofstream((dir_ / "list.m3u8").string()) << "#EXTM3U\nsub/z.mdx\n"
                                              << (dir_ / "c.mdx").string() << "\nmissing.mdx\na.mdx\n";
  ASSERT_TRUE(browser_->ListFolder(dir_.string()));
  host_->ClearMessages();
  browser_->List().EnterFolder("list.m3u8");
  std::vector<std::string> rows;
  for (const TFilesItem& r : browser_->Files().Rows())
    if (r.Kind == fkFile) rows.push_back(r.Name);
  EXPECT_EQ(rows, (std::vector<std::string>{"sub/z.mdx", "c.mdx", "a.mdx"}));
  const std::vector<std::string> messages = host_->Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("missing.mdx"), std::string::npos) << messages[0];

  player_->SetPlayMode(pmAll);
  PlayRow("sub/z.mdx");
  EXPECT_EQ(player_->PlayingPath(), (dir_ / "sub" / "z.mdx").string());
  PlayToEnd();
  EXPECT_EQ(PlayingName(), "c.mdx");
  EXPECT_EQ(player_->PlayingPath(), (dir_ / "c.mdx").string());
  PlayToEnd();
  EXPECT_EQ(PlayingName(), "a.mdx");
  PlayToEnd();
  EXPECT_EQ(PlayingName(), "");  // the end of the list
  player_->SetPlayMode(pmAllRepeat);
  PlayRow("a.mdx");
  PlayToEnd();
  EXPECT_EQ(PlayingName(), "sub/z.mdx");
  ASSERT_TRUE(commands_->Execute(407));  // the row before the first song is ".."
  EXPECT_TRUE(sdIsStopped());
  player_->SetPlayMode(pmRandom);
  for (int i = 0; i < 4; ++i) {
    PlayRow("c.mdx");
    PlayToEnd();
    EXPECT_NE(PlayingName(), "");
  }

  // Saved from the file list, the list reads back the same songs in order.
  ui_.flags = &window_;
  ui_.playlistAnswer = (dir_ / "saved").string();
  ASSERT_TRUE(commands_->Execute(CommandNumber(Cmd::SaveListAsPlaylist)));
  EXPECT_EQ(ui_.playlistOffers, std::vector<std::string>{(dir_ / "list.m3u8").string()});
  EXPECT_TRUE(ui_.windows.back().second) << "the dialog is modal";
  TPlaylist saved;
  std::string error;
  ASSERT_TRUE(ReadPlaylist((dir_ / "saved.m3u8").string(), saved, error)) << error;
  std::vector<std::string> paths;
  for (const TPlaylistEntry& e : saved.Entries) paths.push_back(e.Path);
  EXPECT_EQ(paths, (std::vector<std::string>{(dir_ / "sub" / "z.mdx").string(),
                                             (dir_ / "c.mdx").string(), (dir_ / "a.mdx").string()}));

  browser_->List().GoParentFolder();
  EXPECT_EQ(browser_->List().CurrentPath(), dir_.string() + "/");
  EXPECT_EQ(browser_->Files().GetName(browser_->Files().CursorRow()), "list.m3u8");
  // A cancelled dialog saves nothing.
  ui_.playlistAnswer.clear();
  ASSERT_TRUE(commands_->Execute(CommandNumber(Cmd::SaveListAsPlaylist)));
  EXPECT_EQ(ui_.playlistOffers.back(), (dir_ / (dir_.filename().string() + ".m3u8")).string());
  EXPECT_FALSE(std::filesystem::exists(dir_ / (dir_.filename().string() + ".m3u8")));
}

TEST_F(MainPlayerTest, NextAndPreviousDoNotWrap) {
  PlayRow("c.mdx");
  ASSERT_TRUE(commands_->Execute(406));  // NextPlayNext on the last row
  EXPECT_TRUE(sdIsStopped());
  PlayRow("a.mdx");
  ASSERT_TRUE(commands_->Execute(406));
  EXPECT_EQ(PlayingName(), "b.mdx");
  ASSERT_TRUE(commands_->Execute(407));
  EXPECT_EQ(PlayingName(), "a.mdx");
  ASSERT_TRUE(commands_->Execute(407));  // the row before is the folder "sub" or ".."
  EXPECT_TRUE(sdIsStopped());
}

TEST_F(MainPlayerTest, FadeThenStopEndsTheChainButAPlainFadeGoesOn) {
  player_->SetPlayMode(pmAll);
  PlayRow("a.mdx");
  ASSERT_TRUE(commands_->Execute(101));
  PlayToEnd();
  EXPECT_TRUE(sdIsStopped());
  EXPECT_FALSE(PlayStatus().StopAfterFade);
  PlayRow("a.mdx");
  ASSERT_TRUE(commands_->Execute(100));
  PlayToEnd();
  EXPECT_EQ(PlayingName(), "b.mdx");
}

TEST_F(MainPlayerTest, AfterBrowsingElsewhereTheEndPlaysNothing) {
  player_->SetPlayMode(pmAll);
  PlayRow("a.mdx");
  browser_->List().EnterFolder("sub");
  EXPECT_EQ(browser_->Files().PlayingRow(), -1);
  PlayToEnd();
  EXPECT_TRUE(sdIsStopped());
}

TEST_F(MainPlayerTest, PlayToggle) {
  ASSERT_TRUE(commands_->Execute(102));  // stopped, no playing row: nothing
  EXPECT_TRUE(sdIsStopped());
  PlayRow("a.mdx");
  ASSERT_TRUE(commands_->Execute(102));
  EXPECT_TRUE(sdIsPaused());
  ASSERT_TRUE(commands_->Execute(102));
  EXPECT_FALSE(sdIsPaused());
  commands_->Execute(103);
  ASSERT_TRUE(commands_->Execute(102));  // stopped with a playing row: plays it again
  EXPECT_EQ(PlayingName(), "a.mdx");
}

TEST_F(MainPlayerTest, AFileGoneFromTheListIsNamedAndThePlayingSongGoesOn) {
  PlayRow("a.mdx");
  std::filesystem::remove(dir_ / "b.mdx");
  host_->ClearMessages();
  browser_->Files().SelectRow(Row("b.mdx"));
  commands_->Execute(400);
  ASSERT_FALSE(host_->Messages().empty());
  EXPECT_NE(
      host_->Messages().back().find((dir_ / "b.mdx").string() + TMainFileCtl::kFileMissingSuffix),
      std::string::npos);
  EXPECT_FALSE(sdIsStopped());
  EXPECT_EQ(PlayingName(), "a.mdx");
}

TEST_F(MainPlayerTest, HtmlTitleCopyLinksOnlyOnlineFiles) {
  browser_->Files().SelectRow(Row("a.mdx"));
  host_->SetClipboardText("before", "");
  host_->ClearMessages();
  for (int32_t command : {615, 616, 617}) {
    commands_->Execute(command);
    ASSERT_FALSE(host_->Messages().empty()) << command;
    EXPECT_EQ(host_->Messages().back(), TMainFileCtl::kLinkOnlyText) << command;
    EXPECT_EQ(host_->ClipboardText(), "before") << command;
  }
}

TEST_F(MainPlayerTest, AnOnlineSongWithoutTheCatalogIsToldOnce) {
  host_->ClearMessages();
  player_->PlayFile("#:\\folder\\song.mdx");
  EXPECT_TRUE(sdIsStopped());
  ASSERT_EQ(host_->Messages().size(), 1u);
  EXPECT_EQ(host_->Messages().back().find("GetTruePathFromVirtualPath"), std::string::npos);
}

TEST_F(MainPlayerTest, UnsupportedFileShowsTheShortMessage) {
  std::ofstream(dir_ / "notes.txt") << "x";
  host_->ClearMessages();
  player_->PlayFile((dir_ / "notes.txt").string());
  EXPECT_TRUE(sdIsStopped());
  ASSERT_FALSE(host_->Messages().empty());
  EXPECT_NE(host_->Messages().back().find(TMainPlayer::kNoSupportText), std::string::npos);
}

TEST_F(MainPlayerTest, LoopMaxStaysWithinItsRange) {
  MainINI.SystemConfig.LoopMax = 99;
  commands_->Execute(254);
  EXPECT_EQ(MainINI.SystemConfig.LoopMax, 99);
  MainINI.SystemConfig.LoopMax = 1;
  commands_->Execute(255);
  EXPECT_EQ(MainINI.SystemConfig.LoopMax, 1);
}

TEST_F(MainPlayerTest, GuardsHoldCommandsOff) {
  window_.playStarting = true;
  EXPECT_FALSE(commands_->Execute(501));
  window_.playStarting = false;
  window_.modalDialogOpen = true;
  EXPECT_FALSE(commands_->Execute(501));
  EXPECT_EQ(keys_->KeyDown('1', false, false, false), TKeyResult::Command);
  EXPECT_FALSE(sdGetMute(0));
  window_.modalDialogOpen = false;
  window_.windowVisible = false;
  EXPECT_FALSE(commands_->Execute(501));
  window_.windowVisible = true;
  commands_->SetClosing(true);
  EXPECT_FALSE(commands_->Execute(501));
  commands_->SetClosing(false);
  EXPECT_TRUE(commands_->Execute(501));
  EXPECT_TRUE(sdGetMute(5));
}

TEST_F(MainPlayerTest, AsioSetupCommandStopsAndOpensTheWindowAsAModalDialog) {
  player_->PlayFile((dir_ / "a.mdx").string());
  ASSERT_TRUE(sdIsPlaying());
  bool modal = false;
  bool stopped = false;
  host_->SetAsioSetupHandler([&] {
    modal = window_.ModalDialogOpen();
    stopped = sdIsStopped();
  });
  const int32_t device = MainINI.SystemConfig.UseDSound;
  commands_->Execute(727);
  EXPECT_EQ(host_->AsioSetupShown(), 1);
  EXPECT_TRUE(modal);
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(window_.ModalDialogOpen());
  // Cancelled: the output stays where it was.
  EXPECT_EQ(MainINI.SystemConfig.UseDSound, device);
}

TEST_F(MainPlayerTest, WindowCommandsOpenTheirWindowsAsModalDialogs) {
  ui_.flags = &window_;
  const std::pair<int32_t, const char*> cases[] = {{202, "about"}, {211, "catalog"}, {215, "skin"},
                                                   {800, "setup"}, {805, "visual"},  {308, "setup"},
                                                   {712, "mxdrv"}};
  for (const auto& [command, name] : cases) {
    ui_.windows.clear();
    EXPECT_TRUE(commands_->Execute(command)) << command;
    ASSERT_EQ(ui_.windows.size(), 1u) << command;
    EXPECT_EQ(ui_.windows[0].first, name);
    EXPECT_TRUE(ui_.windows[0].second) << command;
    EXPECT_FALSE(window_.ModalDialogOpen()) << command;
  }
  // Popup menus reach the window with their command number.
  ui_.menus.clear();
  for (int32_t command : {206, 208, 209, 212, 213, 500, 804}) commands_->Execute(command);
  EXPECT_EQ(ui_.menus, (std::vector<int32_t>{206, 208, 209, 212, 213, 500, 804}));
}

// Every registered command is built: none is held back with a reason, and each
// has its work in the dispatcher.
TEST_F(MainPlayerTest, EveryRegisteredCommandIsAvailableAndDispatched) {
  MainINI.WinAMPDSPPlugin.Enabled = false;
  ui_.flags = &window_;
  for (int32_t number : RegisteredCommandNumbers()) {
    EXPECT_TRUE(CommandAvailable(number)) << number << " " << CommandUnavailableReason(number);
    const bool nil = DefaultCommand(number).Identifier == "nil";
    if (nil || number == CommandNumber(Cmd::MainClose) || number == CommandNumber(Cmd::ShowHelp) ||
        number == CommandNumber(Cmd::PressF1))
      continue;
    EXPECT_TRUE(commands_->Execute(number)) << number;
  }
  EXPECT_FALSE(commands_->Execute(Cmd::nil1050));
  EXPECT_FALSE(commands_->Execute(999));
}

// Help, F1 and the help key open the page of the desktop's language from the
// program's folder; without a page they say so and open nothing.
TEST_F(MainPlayerTest, HelpCommandsOpenTheInstalledPage) {
  const std::string folder = (dir_ / "install").string() + "/";
  std::filesystem::create_directories(folder);
  commands_->SetHelpFolder(folder, "ja_JP.UTF-8");
  host_->ClearMessages();
  EXPECT_TRUE(commands_->Execute(Cmd::ShowHelp));
  EXPECT_TRUE(ui_.helps.empty());
  EXPECT_EQ(host_->Messages(), std::vector<std::string>{TMainCommands::kHelpMissingText});
  std::ofstream(folder + "Hibiki.html") << "<html></html>";
  std::ofstream(folder + "Hibiki.en.html") << "<html></html>";
  for (Cmd command : {Cmd::ShowHelp, Cmd::PressF1}) commands_->Execute(command);
  EXPECT_EQ(ui_.helps, (std::vector<std::string>{folder + "Hibiki.html", folder + "Hibiki.html"}));
  ui_.helps.clear();
  commands_->SetHelpFolder(folder, "en_US.UTF-8");
  commands_->Execute(Cmd::ShowHelp);
  EXPECT_EQ(ui_.helps, std::vector<std::string>{folder + "Hibiki.en.html"});
}

TEST_F(MainPlayerTest, DefaultKeys) {
  EXPECT_EQ(keys_->KeyDown('1', false, false, false), TKeyResult::Command);
  EXPECT_TRUE(sdGetMute(0));
  EXPECT_EQ(keys_->KeyDown('1', true, false, false), TKeyResult::Command);
  EXPECT_TRUE(sdGetMute(8));
  browser_->Files().SelectRow(0);
  EXPECT_EQ(keys_->KeyDown('C', false, false, false), TKeyResult::Search);
  EXPECT_EQ(browser_->Files().CursorRow(), Row("c.mdx"));
  EXPECT_EQ(keys_->KeyDown(121, false, false, false), TKeyResult::Command);
  EXPECT_EQ(ui_.menus, std::vector<int32_t>{212});
  // Alt+F4 closes even when a command is bound to it.
  table_.Entries()[static_cast<size_t>(table_.IndexOf(103))] = {103,   "sdStop", "",  vk::F4,
                                                                false, false,    true};
  EXPECT_EQ(keys_->KeyDown(vk::F4, false, false, true), TKeyResult::Close);
}

TEST_F(MainPlayerTest, ListKeysReachTheFirstSongAndPlayIt) {
  // The cursor starts on the first row (".." or the first folder); the keys move it.
  browser_->Files().SelectRow(0);
  // Home and End are bound to their commands by default; either way they move.
  keys_->KeyDown(vk::End, false, false, false);
  EXPECT_EQ(browser_->Files().CursorRow(), browser_->Files().RowCount() - 1);
  keys_->KeyDown(vk::Home, false, false, false);
  EXPECT_EQ(browser_->Files().CursorRow(), 0);
  while (browser_->Files().CursorRow() != Row("a.mdx")) {
    const int32_t before = browser_->Files().CursorRow();
    ASSERT_EQ(keys_->KeyDown(vk::Down, false, false, false), TKeyResult::Move);
    ASSERT_GT(browser_->Files().CursorRow(), before);
  }
  EXPECT_EQ(keys_->KeyDown(vk::Return, false, false, false), TKeyResult::Command);
  EXPECT_EQ(PlayingName(), "a.mdx");
  // Shift+Up is still the volume key, not a cursor move.
  const int32_t cursor = browser_->Files().CursorRow();
  EXPECT_EQ(keys_->KeyDown(vk::Up, true, false, false), TKeyResult::Command);
  EXPECT_EQ(browser_->Files().CursorRow(), cursor);
}

TEST_F(MainPlayerTest, TempoKeysAndRelease) {
  keys_->KeyDown(vk::Left, true, false, false);
  EXPECT_EQ(sdGetTempo(), -16);
  keys_->KeyDown(vk::Right, true, false, false);
  EXPECT_EQ(sdGetTempo(), 16);
  EXPECT_TRUE(keys_->KeyUp(vk::Left));
  EXPECT_EQ(sdGetTempo(), 0);
  EXPECT_FALSE(keys_->KeyUp(vk::Up));
}

TEST_F(MainPlayerTest, VolumeStepsLeaveTheSettingAndSoloMutesTheOthers) {
  MainINI.SystemConfig.TotalVolume = 1024;
  sdSetTotalVolume(1024);
  commands_->Execute(250);
  EXPECT_EQ(sdGetTotalVolume(), 1152);
  EXPECT_EQ(MainINI.SystemConfig.TotalVolume, 1024);
  player_->SetVolumeAndSetting(9000);
  EXPECT_EQ(MainINI.SystemConfig.TotalVolume, 8192);
  player_->SoloChannel(3);  // not muted: all heard, it alone muted
  EXPECT_TRUE(sdGetMute(3));
  EXPECT_FALSE(sdGetMute(4));
  player_->SoloChannel(3);  // muted: all muted, it alone heard
  EXPECT_FALSE(sdGetMute(3));
  EXPECT_TRUE(sdGetMute(4));
}

TEST_F(MainPlayerTest, MxdrvChoiceReleasesTheLoadedDriver) {
  PlayRow("a.mdx");
  ASSERT_TRUE(sdIsDriverLoaded(dmKagura));
  ASSERT_TRUE(commands_->Execute(711));
  EXPECT_TRUE(sdIsStopped());
  EXPECT_FALSE(sdIsDriverLoaded(dmKagura));
  EXPECT_EQ(sdGetDriverMode(), dmUnknown);
  EXPECT_TRUE(MXDRVgINI.Enabled);
  ASSERT_TRUE(commands_->Execute(710));
  EXPECT_FALSE(MXDRVgINI.Enabled);
}

}  // namespace
}  // namespace hibiki::test
