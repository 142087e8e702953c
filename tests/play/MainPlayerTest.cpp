// SPDX-License-Identifier: GPL-3.0-or-later
// The main player, the dispatcher and the key handler over the stand-in driver
// and a real folder listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

#include "SpineFixture.h"
#include "engine/devices/DeviceTable.h"
#include "engine/driver/SndDrv.h"
#include "files/FileBrowser.h"
#include "files/MainFileCtl.h"
#include "files/Playlist.h"
#include "play/MainPlayer.h"
#include "play/PlayModes.h"
#include "ui/core/CommandAvailability.h"
#include "ui/core/CommandTable.h"
#include "ui/core/KeyHandler.h"
#include "ui/core/MainCommands.h"
#include "ui/core/PopupMenus.h"
#include "util/Settings.h"
#include "util/Texts.h"

namespace hibiki::test {
namespace {

// Drives the main player through its commands and keys, and reads the outcome back from the driver
// state, the settings, the host's messages and the calls this recording window collects instead of
// opening anything. The fixture builds player, browser, dispatcher and key handler in that order,
// because each later one takes references to earlier ones, and drops them in reverse. A song moves
// on as a test renders blocks, and the work that follows its end runs when the host's pending work
// is processed. Settings are globals shared with the code under test, so tests set the values they
// depend on.
struct RecordingWindow final : IMainWindowCommands {
  int closes = 0;
  std::vector<int32_t> menus;
  // The windows opened, each with whether ModalDialogOpen was set meanwhile.
  std::vector<std::pair<std::string, bool>> windows;
  // Tests that care about modality point this at the fixture's window. While it is null, each
  // window is recorded as not modal.
  const TPlayerWindowFlags* flags = nullptr;
  void CloseMainWindow() override { ++closes; }
  void ShowPopupMenu(int32_t command) override { menus.push_back(command); }
  // The flag is sampled during the call because it is down again by the time Execute returns; a
  // check made afterwards could not tell a modal window from a plain one.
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
  // Empty, as it starts out, stands for a cancelled dialog.
  std::string playlistAnswer;
  std::string ChoosePlaylistFile(const std::string& suggested) override {
    Opened("playlist");
    playlistOffers.push_back(suggested);
    return playlistAnswer;
  }
  // The window's other work, by name.
  std::vector<std::string> calls;
  void OpenKeySetup() override { calls.emplace_back("keys"); }
  void OpenConverterWindow() override { calls.emplace_back("converter"); }
  void OpenSearchWindow() override { calls.emplace_back("search"); }
  void ReloadSkin() override { calls.emplace_back("reload skin"); }
  void ApplyCompactMode() override { calls.emplace_back("compact"); }
  // Calls pile up until a test clears them, so a match can stem from an earlier command unless the
  // list was emptied first.
  bool Called(const std::string& name) const {
    return std::find(calls.begin(), calls.end(), name) != calls.end();
  }
};

// Works on a folder with a.mdx, b.mdx and c.mdx side by side and z.mdx inside sub, which gives the
// tests a first, a middle and a last song row and one song that the starting list does not show.
class MainPlayerTest : public SpineFixture {
 protected:
  void SetUp() override {
    SpineFixture::SetUp();
    // The base fixture's control lets go first, because the player brings its own control, which
    // attaches further down.
    control_->Detach();
    // All files hold the same song, so tests tell them apart by name and row alone. It has to end
    // within the 50 blocks that PlayToEnd renders.
    const std::string song = "testsong loop=0 end=2000 fade=100 signal=0 value=0 channels=1";
    for (const char* name : {"a.mdx", "b.mdx", "c.mdx"}) WriteSong(name, song);
    std::filesystem::create_directories(dir_ / "sub");
    WriteSong("sub/z.mdx", song);
    player_ = std::make_unique<TMainPlayer>(*host_, window_, display_);
    browser_ = std::make_unique<TFileBrowser>(*host_, *player_, (dir_ / "catalog").string());
    // The browser needs the player in its constructor, so the player can only be given the
    // browser's list and files afterwards.
    player_->SetFileList(&browser_->List(), &browser_->Files());
    player_->Control().Attach();
    // Without this hook the end of a song would not reach SongEnded, on which the play mode tests
    // depend.
    player_->Control().SetOnSongEnded([this] { player_->SongEnded(); });
    commands_ = std::make_unique<TMainCommands>(*host_, window_, *player_, browser_->List(),
                                                browser_->Files(), ui_);
    keys_ = std::make_unique<TKeyHandler>(table_, *commands_, browser_->Files(), *player_);
    std::string error;
    // A failed assertion in SetUp keeps the test body from running, so no test starts on an
    // unlisted folder.
    ASSERT_TRUE(browser_->ListFolder(dir_.string(), error)) << error;
  }
  void TearDown() override {
    // Detaching comes first, while the player that owns the control still exists. The resets then
    // run against the order of construction, so the key handler goes before the dispatcher it
    // refers to, and the dispatcher before the browser and player.
    player_->Control().Detach();
    keys_.reset();
    commands_.reset();
    browser_.reset();
    player_.reset();
    SpineFixture::TearDown();
  }

  // Looked up again at each call instead of kept as a number, because entering a folder or a
  // playlist replaces the rows.
  int32_t Row(const std::string& name) { return browser_->Files().FindByName(name, false, false); }
  // Command 400 plays the row under the cursor, so the row is selected first. A failed ASSERT
  // leaves only this helper; the calling test goes on.
  void PlayRow(const std::string& name) {
    browser_->Files().SelectRow(Row(name));
    ASSERT_TRUE(commands_->Execute(400));
    ASSERT_FALSE(sdIsStopped());
  }
  // Renders until the song has ended and the end-of-song chain has run.
  void PlayToEnd() {
    // Waits for the signal count to rise rather than for the driver to stop, because with most
    // play modes the next song is already running once the chain is through. The limit of 50
    // rounds turns a song that never ends into a failure instead of a hang.
    const int before = window_.nextSongSignals;
    for (int i = 0; i < 50 && window_.nextSongSignals == before; ++i) {
      RenderBlocks(1);
      host_->ProcessPending();
    }
    ASSERT_GT(window_.nextSongSignals, before) << "the song never ended";
  }
  std::string PlayingName() {
    const int32_t row = browser_->Files().PlayingRow();
    // Gives an empty name both when the driver is stopped and when the playing song has no row in
    // the current list, so a non-empty name proves that a listed song is playing.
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
  // c.mdx is the last row, which tells pmAll, stopping there, from pmAllRepeat, which goes round
  // to a.mdx and must pass over the folder rows above it. pmSingle plays b.mdx again, and pmNone
  // stops although b.mdx would follow.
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
  // The temporary stream closes at the end of the statement, so the playlist is complete on disk
  // before the folder is listed.
  std::ofstream((dir_ / "list.m3u8").string())
      << "#EXTM3U\nsub/z.mdx\n"
      << (dir_ / "c.mdx").string() << "\nmissing.mdx\na.mdx\n";
  std::string listError;
  // SetUp listed the folder before the playlist existed, so it is listed again to give list.m3u8 a
  // row.
  ASSERT_TRUE(browser_->ListFolder(dir_.string(), listError)) << listError;
  // Emptied so that the count of one below covers only what opening the playlist reports.
  host_->ClearMessages();
  browser_->List().EnterFolder("list.m3u8");
  std::vector<std::string> rows;
  // The list also holds a ".." row, which is not a song and is left out of the comparison.
  for (const TFilesItem& r : browser_->Files().Rows())
    if (r.Kind == fkFile) rows.push_back(r.Name);
  // The entry written with its absolute path shows as plain c.mdx, while sub/z.mdx keeps its
  // folder part. The playlist's order stands; sorting by name would put a.mdx first.
  EXPECT_EQ(rows, (std::vector<std::string>{"sub/z.mdx", "c.mdx", "a.mdx"}));
  const std::vector<std::string> messages = host_->Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("missing.mdx"), std::string::npos) << messages[0];

  player_->SetPlayMode(pmAll);
  PlayRow("sub/z.mdx");
  // The row's name is relative, so the full path is checked too: it shows that the entry was
  // resolved against the playlist's folder.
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
  // A random pick can't be named in advance. Four rounds check that some song of the list follows
  // each time, whichever it is.
  for (int i = 0; i < 4; ++i) {
    PlayRow("c.mdx");
    PlayToEnd();
    EXPECT_NE(PlayingName(), "");
  }

  // Saved from the file list, the list reads back the same songs in order.
  ui_.flags = &window_;
  // The answer carries no extension, yet the list is read back from saved.m3u8: saving adds it.
  ui_.playlistAnswer = (dir_ / "saved").string();
  ASSERT_TRUE(commands_->Execute(CommandNumber(Cmd::SaveListAsPlaylist)));
  // With a playlist open, the dialog is offered that playlist's own path. For a plain folder,
  // further down, it is the folder's name with .m3u8 inside that folder, so music would offer
  // music/music.m3u8.
  EXPECT_EQ(ui_.playlistOffers, std::vector<std::string>{(dir_ / "list.m3u8").string()});
  EXPECT_TRUE(ui_.windows.back().second) << "the dialog is modal";
  TPlaylist saved;
  std::string error;
  ASSERT_TRUE(ReadPlaylist((dir_ / "saved.m3u8").string(), saved, error)) << error;
  std::vector<std::string> paths;
  for (const TPlaylistEntry& e : saved.Entries) paths.push_back(e.Path);
  // Reading gives full paths, so the comparison does not depend on how the file spells its
  // entries. The missing song is gone, since only the listed rows were saved.
  EXPECT_EQ(paths,
            (std::vector<std::string>{(dir_ / "sub" / "z.mdx").string(), (dir_ / "c.mdx").string(),
                                      (dir_ / "a.mdx").string()}));

  browser_->List().GoParentFolder();
  EXPECT_EQ(browser_->List().CurrentPath(), dir_.string() + "/");
  // Going up puts the cursor on the playlist just left rather than on the first row.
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
  // Command 101 fades and then stops, so pmAll must not go on to b.mdx. The flag behind it has to
  // be cleared at the end, or the plain fade by command 100 below would stop as well.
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
  // Entering the folder replaces the rows, so the running song has no row any more. pmAll then has
  // no place to count on from, and the song's end leaves the driver stopped.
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
  // Command 103 stops the song but leaves its row marked as playing, and that row is what 102
  // starts again.
  commands_->Execute(103);
  ASSERT_TRUE(commands_->Execute(102));  // stopped with a playing row: plays it again
  EXPECT_EQ(PlayingName(), "a.mdx");
}

TEST_F(MainPlayerTest, AFileGoneFromTheListIsNamedAndThePlayingSongGoesOn) {
  PlayRow("a.mdx");
  // The file is removed without listing the folder again, so its row is still there to be chosen.
  std::filesystem::remove(dir_ / "b.mdx");
  host_->ClearMessages();
  browser_->Files().SelectRow(Row("b.mdx"));
  commands_->Execute(400);
  ASSERT_FALSE(host_->Messages().empty());
  // The expected text goes through TrArgs as well, so the check follows the language in use
  // instead of a fixed wording.
  EXPECT_NE(host_->Messages().back().find(
                TrArgs(TMainFileCtl::kFileMissingText, {(dir_ / "b.mdx").string()})),
            std::string::npos);
  EXPECT_FALSE(sdIsStopped());
  EXPECT_EQ(PlayingName(), "a.mdx");
}

TEST_F(MainPlayerTest, HtmlTitleCopyLinksOnlyOnlineFiles) {
  browser_->Files().SelectRow(Row("a.mdx"));
  // A known text goes in first, so finding it unchanged proves that the refused commands wrote
  // nothing to the clipboard.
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
  // The user should read a plain message, not the name of an internal function.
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
  // Command 254 raises the value and 255 lowers it. Starting right on the limits, 99 and 1, shows
  // that each stops there instead of passing it or going round.
  MainINI.SystemConfig.LoopMax = 99;
  commands_->Execute(254);
  EXPECT_EQ(MainINI.SystemConfig.LoopMax, 99);
  MainINI.SystemConfig.LoopMax = 1;
  commands_->Execute(255);
  EXPECT_EQ(MainINI.SystemConfig.LoopMax, 1);
}

TEST_F(MainPlayerTest, GuardsHoldCommandsOff) {
  // Each guard is raised alone and lowered before the next, so a failure points to a single
  // condition.
  window_.playStarting = true;
  EXPECT_FALSE(commands_->Execute(501));
  window_.playStarting = false;
  window_.modalDialogOpen = true;
  EXPECT_FALSE(commands_->Execute(501));
  // The key still counts as handled while the dialog is up, although its command is held back and
  // channel 0 stays heard.
  EXPECT_EQ(keys_->KeyDown('1', false, false, false), TKeyResult::Command);
  EXPECT_FALSE(sdGetMute(0));
  window_.modalDialogOpen = false;
  window_.windowVisible = false;
  EXPECT_FALSE(commands_->Execute(501));
  window_.windowVisible = true;
  commands_->SetClosing(true);
  EXPECT_FALSE(commands_->Execute(501));
  commands_->SetClosing(false);
  // The same command goes through once no guard is up, which shows that the refusals above came
  // from the guards and not from the command.
  EXPECT_TRUE(commands_->Execute(501));
  EXPECT_TRUE(sdGetMute(5));
}

TEST_F(MainPlayerTest, AsioSetupCommandStopsAndOpensTheWindowAsAModalDialog) {
  player_->PlayFile((dir_ / "a.mdx").string());
  ASSERT_TRUE(sdIsPlaying());
  bool modal = false;
  bool stopped = false;
  // Both states are read inside the handler, because the song must be stopped and the modal flag
  // set while the window is open, not merely afterwards.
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
  // Lets the recorder see the modal flag; without it each window would be recorded as not modal
  // and the checks below would fail.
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
    // The flag has to be down again once the window returns, or the guards would hold back the
    // commands that follow.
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
    // Nil entries have no work to run, so Execute is not tried on them, though they too must not
    // be held back with a reason. The help commands have a test of their own, which sets up a help
    // folder.
    const bool nil = DefaultCommand(number).Identifier == "nil";
    if (nil || number == CommandNumber(Cmd::MainClose) || number == CommandNumber(Cmd::ShowHelp) ||
        number == CommandNumber(Cmd::PressF1))
      continue;
    EXPECT_TRUE(commands_->Execute(number)) << number;
  }
  // Execute must be able to answer false; otherwise the true results of the loop would prove
  // nothing.
  EXPECT_FALSE(commands_->Execute(Cmd::nil1050));
  EXPECT_FALSE(commands_->Execute(999));
}

// Every item of the seven menus does what its caption says: the effect each
// item's command must have, checked by choosing the item; a ticked item is
// ticked (a toggle: follows its state) when its menu is built again.
TEST_F(MainPlayerTest, EveryMenuItemDoesWhatItsCaptionSays) {
  ui_.flags = &window_;
  const std::string help = (dir_ / "help").string() + "/";
  std::filesystem::create_directories(help);
  std::ofstream(help + "Hibiki.html") << "<html></html>";
  commands_->SetHelpFolder(help, "ja_JP.UTF-8");
  MainINI.WinAMPDSPPlugin.Enabled = false;
  MainINI.SystemConfig.UseDSound = kDeviceNull;
  // The menu items write to these global settings, so the copies are put back after the loop for
  // the tests that follow.
  const TMainINI savedMain = MainINI;
  const TVisINI savedVis = VisINI;
  const TMXDRVgINI savedMxdrvg = MXDRVgINI;

  auto run = [&](int32_t n) { EXPECT_TRUE(commands_->Execute(n)) << n; };
  auto shown = [&](const char* text) {
    const auto m = host_->Messages();
    return std::find(m.begin(), m.end(), text) != m.end();
  };
  auto opened = [&](const char* name) {
    // The name alone is not enough: the window must also have been opened while the modal flag was
    // set.
    return std::any_of(ui_.windows.begin(), ui_.windows.end(),
                       [&](const auto& w) { return w.first == name && w.second; });
  };
  // Exactly one showing is asked for, so a menu that pops up twice fails as well.
  auto menu = [&](int32_t n) { return std::count(ui_.menus.begin(), ui_.menus.end(), n) == 1; };
  // The flag comes in by reference, so the last line reads the live setting after the command.
  // Passed by value, it would be compared with itself.
  auto toggles = [&](int32_t n, const bool& flag) {
    const bool before = flag;
    run(n);
    return flag != before;
  };
  // Copying: the name kinds give text, link kinds of a local song say why not.
  auto copies = [&](int32_t n) {
    host_->SetClipboardText("", "");
    host_->ClearMessages();
    run(n);
    // The last digit picks the kind of copy. 601 gives 1 and must contain a.mdx, 612 gives 2 and
    // may be any text, and 615 gives 5, a link kind that must leave the clipboard empty and show a
    // message.
    const int k = n % 10;
    if (k >= 3) return host_->ClipboardText().empty() && !host_->Messages().empty();
    const std::string text = host_->ClipboardText();
    return k == 2 ? !text.empty() : text.find("a.mdx") != std::string::npos;
  };
  // Maps a command number to a check that runs the command itself and tells whether its effect
  // showed. The comma operator runs the command before the condition is read. An item added to a
  // menu without an entry here fails the loop below.
  std::map<int32_t, std::function<bool(int32_t)>> effects = {
      {502, [&](int32_t n) { return run(n), sdGetMute(0) && sdGetMute(15); }},
      {503, [&](int32_t n) { return run(n), !sdGetMute(0) && !sdGetMute(15); }},
      {501, [&](int32_t n) { return sdSetMuteAll(false), run(n), sdGetMute(0) && sdGetMute(9); }},
      {404, [&](int32_t n) { return run(n), shown(TMainFileCtl::kConverterClosedText); }},
      {405, [&](int32_t n) { return run(n), shown(TMainFileCtl::kConverterClosedText); }},
      {414,
       [&](int32_t n) {
         host_->SetConfirmAnswer(Confirm::No);  // the name box is cancelled
         run(n);
         // Back to Yes, so that the questions of later items are not declined too.
         host_->SetConfirmAnswer(Confirm::Yes);
         return shown(TMainFileCtl::kOpenByNamePrompt);
       }},
      {415,
       [&](int32_t n) {
         host_->SetClipboardText((dir_ / "b.mdx").string(), "");
         return run(n), PlayingName() == "b.mdx";
       }},
      {216, [&](int32_t n) { return run(n), opened("playlist"); }},
      {805, [&](int32_t n) { return run(n), opened("visual"); }},
      {1000, [&](int32_t n) { return run(n), VisINI.VisGlobal.VisualMode == 0; }},
      {1001, [&](int32_t n) { return run(n), VisINI.VisGlobal.VisualMode == 7; }},
      {205, [&](int32_t n) { return run(n), ui_.helps.size() == 1; }},
      {200, [&](int32_t n) { return run(n), ui_.Called("keys"); }},
      {800, [&](int32_t n) { return run(n), opened("setup"); }},
      {803, [&](int32_t n) { return run(n), shown(TMainCommands::kDspNotEnabledText); }},
      {804, [&](int32_t n) { return run(n), menu(n); }},
      {208, [&](int32_t n) { return run(n), menu(n); }},
      {209, [&](int32_t n) { return run(n), menu(n); }},
      {210, [&](int32_t n) { return run(n), ui_.Called("converter"); }},
      {211, [&](int32_t n) { return run(n), opened("catalog"); }},
      {202, [&](int32_t n) { return run(n), opened("about"); }},
      {214, [&](int32_t n) { return run(n), ui_.Called("reload skin"); }},
      {215, [&](int32_t n) { return run(n), opened("skin"); }},
      {203,
       [&](int32_t n) {
         // The setting has to flip and the window has to be told; either one alone would leave the
         // two out of step.
         return toggles(n, MainINI.CompactWindow.Enabled) && ui_.Called("compact");
       }},
      {806, [&](int32_t n) { return toggles(n, MainINI.CompactWindow.FlortEnabled); }},
      {807, [&](int32_t n) { return toggles(n, MainINI.CompactWindow.FlortDockMain); }},
      {402, [&](int32_t n) { return run(n), ui_.closes == 1; }},
      {700,
       [&](int32_t n) {
         host_->SetConfirmAnswer(Confirm::No);  // the rate box is cancelled
         run(n);
         host_->SetConfirmAnswer(Confirm::Yes);
         return shown(TMainCommands::kRatePrompt);
       }},
      {707, [&](int32_t n) { return run(n), MainINI.WinAMPDSPPlugin.Enabled; }},
      {708, [&](int32_t n) { return run(n), !MainINI.WinAMPDSPPlugin.Enabled; }},
      {709, [&](int32_t n) { return run(n), MainINI.WinAMPDSPPlugin.RegInit; }},
      {710, [&](int32_t n) { return run(n), !MXDRVgINI.Enabled; }},
      {711, [&](int32_t n) { return run(n), MXDRVgINI.Enabled; }},
      {712, [&](int32_t n) { return run(n), opened("mxdrv"); }},
      {720, [&](int32_t n) { return run(n), MainINI.SystemConfig.UseDSound == kDeviceNull; }},
      {724,
       [&](int32_t n) {
         MainINI.SystemConfig.DSoundRate = 44100;  // the streaming device plays up to 96 kHz
         return run(n), MainINI.SystemConfig.UseDSound == kDeviceStream;
       }},
      {726, [&](int32_t n) { return run(n), MainINI.SystemConfig.UseDSound == kDevicePro; }},
      {727,
       [&](int32_t n) {
         // This count is not cleared between items, so it is compared with its value just before
         // the command.
         const int before = host_->AsioSetupShown();
         return run(n), host_->AsioSetupShown() == before + 1;
       }},
      {1305, [&](int32_t n) { return run(n), ui_.Called("search"); }},
  };
  // The loop variable is captured by value here and in the loops below, because the checks run
  // after these loops have ended.
  for (int32_t ch = 0; ch < 16; ++ch)
    effects[510 + ch] = [&, ch](int32_t n) {
      // Starting with all channels heard, the toggle must mute its own channel and leave the
      // neighbour alone. For command 525, ch is 15 and the neighbour wraps round to channel 0.
      sdSetMuteAll(false);
      return run(n), sdGetMute(ch) && !sdGetMute((ch + 1) % 16);
    };
  for (int32_t n = 600; n <= 617; ++n) effects[n] = copies;
  for (int32_t i = 0; i < 5; ++i) {
    // Pairs commands and rates by position: 701 sets 22050, 703 sets 48000 and 705 sets 192000.
    const int32_t rate = std::array<int32_t, 5>{22050, 44100, 48000, 96000, 192000}[i];
    effects[701 + i] = [&, rate](int32_t n) {
      return run(n), MainINI.SystemConfig.DSoundRate == rate;
    };
  }
  for (int32_t mode = 0; mode < 3; ++mode)
    effects[740 + mode] = [&, mode](int32_t n) {
      return run(n), MainINI.SystemConfig.UseSRCMode == mode;
    };
  for (int32_t mode = 0; mode < 5; ++mode)
    effects[1100 + mode] = [&, mode](int32_t n) {
      return run(n), MainINI.SystemConfig.PlayMode == mode;
    };

  // The tick an item shows after its command ran: toggles show their new state.
  auto tickAfter = [&](int32_t n) {
    // A channel's item is ticked while the channel is heard, the reverse of its mute state: after
    // 512 has muted channel 2, its tick must be gone.
    if (n >= 510 && n <= 525) return !sdGetMute(n - 510);
    if (n == 806) return MainINI.CompactWindow.FlortEnabled;
    if (n == 807) return MainINI.CompactWindow.FlortDockMain;
    return true;
  };
  auto find = [](const TPopupMenu& items, int32_t n) -> const TPopupMenuItem* {
    // Searches depth first through the submenus. It is a std::function because a lambda held in
    // auto can't call itself by name. The result points into the menu passed in, so callers keep
    // that menu in a variable for as long as they use the item.
    std::function<const TPopupMenuItem*(const TPopupMenu&)> walk =
        [&](const TPopupMenu& m) -> const TPopupMenuItem* {
      for (const TPopupMenuItem& item : m) {
        if (item.Command == n) return &item;
        if (const TPopupMenuItem* inner = walk(item.Items)) return inner;
      }
      return nullptr;
    };
    return walk(items);
  };

  for (int32_t menuCommand : {206, 208, 209, 212, 213, 500, 804}) {
    for (int32_t n : MenuCommands(BuildPopupMenu(menuCommand))) {
      // Built anew for each item, since the items before it may have changed the settings that the
      // menu shows.
      const TPopupMenu before = BuildPopupMenu(menuCommand);
      const TPopupMenuItem* item = find(before, n);
      ASSERT_NE(item, nullptr);
      SCOPED_TRACE(std::to_string(n) + " " + item->Caption);
      ASSERT_TRUE(effects.count(n)) << "no effect known for this item";
      EXPECT_TRUE(item->UnavailableReason.empty());
      // The copy items describe a playing song and the cursor's song.
      if (n >= 600 && n <= 617) PlayRow("a.mdx");
      if (n >= 600 && n <= 617) browser_->Files().SelectRow(Row("a.mdx"));
      // Emptied per item, so a check can't pass on what an earlier item did. The closes and helps
      // are not emptied, so the checks of 402 and 205 also demand that nothing else in the run
      // closed the window or opened help.
      ui_.windows.clear();
      ui_.menus.clear();
      ui_.calls.clear();
      host_->ClearMessages();
      EXPECT_TRUE(effects.at(n)(n));
      if (item->Checkable) {
        // The first menu was built before the command ran and still holds the old tick, so the new
        // state has to come from a fresh one.
        const TPopupMenu rebuilt = BuildPopupMenu(menuCommand);
        const TPopupMenuItem* after = find(rebuilt, n);
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->Checked, tickAfter(n));
      }
    }
  }
  MainINI = savedMain;
  VisINI = savedVis;
  MXDRVgINI = savedMxdrvg;
}

// Help, F1 and the help key open the page of the desktop's language from the
// program's folder; without a page they say so and open nothing.
TEST_F(MainPlayerTest, HelpCommandsOpenTheInstalledPage) {
  // The folder ends in a slash because the page names are appended to it directly, as the expected
  // paths below show.
  const std::string folder = (dir_ / "install").string() + "/";
  std::filesystem::create_directories(folder);
  commands_->SetHelpFolder(folder, "ja_JP.UTF-8");
  host_->ClearMessages();
  EXPECT_TRUE(commands_->Execute(Cmd::ShowHelp));
  EXPECT_TRUE(ui_.helps.empty());
  EXPECT_EQ(host_->Messages(), std::vector<std::string>{TMainCommands::kHelpMissingText});
  std::ofstream(folder + "Hibiki.html") << "<html></html>";
  // With both pages in place, the language alone decides: ja_JP opens Hibiki.html and en_US opens
  // Hibiki.en.html.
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
  // The first flag is Shift and the last is Alt. Shift moves the digit keys to the upper eight
  // channels, so 1 reaches channel 8 instead of 0.
  EXPECT_EQ(keys_->KeyDown('1', true, false, false), TKeyResult::Command);
  EXPECT_TRUE(sdGetMute(8));
  browser_->Files().SelectRow(0);
  // A letter without a command searches the list by name, starting here from the top row, and
  // moves the cursor to c.mdx without playing it.
  EXPECT_EQ(keys_->KeyDown('C', false, false, false), TKeyResult::Search);
  EXPECT_EQ(browser_->Files().CursorRow(), Row("c.mdx"));
  EXPECT_EQ(keys_->KeyDown(121, false, false, false), TKeyResult::Command);
  EXPECT_EQ(ui_.menus, std::vector<int32_t>{212});
  // The keyboard's menu key opens the main menu too, as F10 does, while no
  // command is bound to it.
  EXPECT_EQ(keys_->KeyDown(vk::Apps, false, false, false), TKeyResult::Command);
  EXPECT_EQ(ui_.menus, (std::vector<int32_t>{212, 212}));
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
    // The cursor must advance with each press; if it got stuck before reaching a.mdx, the loop
    // would never end.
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
  // The second key replaces the first one's tempo instead of adding to it: -16 becomes 16, not 0.
  EXPECT_EQ(sdGetTempo(), 16);
  // Releasing a tempo key brings the tempo back to 0 and reports the key as used, even though
  // Right was pressed last. Releasing Up has nothing to undo and gives false.
  EXPECT_TRUE(keys_->KeyUp(vk::Left));
  EXPECT_EQ(sdGetTempo(), 0);
  EXPECT_FALSE(keys_->KeyUp(vk::Up));
}

TEST_F(MainPlayerTest, VolumeStepsLeaveTheSettingAndSoloMutesTheOthers) {
  MainINI.SystemConfig.TotalVolume = 1024;
  sdSetTotalVolume(1024);
  commands_->Execute(250);
  // One step adds 128, so 1024 becomes 1152 in the driver while the stored setting stays at 1024.
  EXPECT_EQ(sdGetTotalVolume(), 1152);
  EXPECT_EQ(MainINI.SystemConfig.TotalVolume, 1024);
  player_->SetVolumeAndSetting(9000);
  // SetVolumeAndSetting does store the volume, but limits it first: 9000 comes down to 8192.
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
  // Makes sure the driver was loaded to begin with; otherwise finding it unloaded after command
  // 711 would prove nothing.
  ASSERT_TRUE(sdIsDriverLoaded(dmKagura));
  ASSERT_TRUE(commands_->Execute(711));
  EXPECT_TRUE(sdIsStopped());
  EXPECT_FALSE(sdIsDriverLoaded(dmKagura));
  // After the release no driver mode is left over from the old song, so the choice takes effect
  // without a stale driver in place.
  EXPECT_EQ(sdGetDriverMode(), dmUnknown);
  EXPECT_TRUE(MXDRVgINI.Enabled);
  ASSERT_TRUE(commands_->Execute(710));
  EXPECT_FALSE(MXDRVgINI.Enabled);
}

}  // namespace
}  // namespace hibiki::test
