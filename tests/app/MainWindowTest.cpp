// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on the offscreen platform, each test with a data folder of its own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QPixmap>
#include <QProcess>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "engine/driver/SndDrv.h"
#include "files/CurrentFiles.h"
#include "files/MainFileCtl.h"
#include "ui/core/PopupMenus.h"
#include "util/ProgramFolders.h"
#include "util/RuntimeFolder.h"
#include "util/Settings.h"
#include "util/Texts.h"

namespace hibiki::app {
namespace {

namespace fs = std::filesystem;

// Starts the real main window on a throwaway data folder and judges it by what it leaves behind:
// trace log, saved files, grabbed pixels and the global settings and sound state. LogTags turns
// the log into short lines, Find looks up steps in them, and WaitFor keeps events running until a
// condition holds. Start returns once the log shows the first showing, and most tests begin with
// it. Settings, folders and sound driver are process-wide, so the fixture resets them around each
// test. Two tests cover the hand-over between instances, one with separate processes and one with
// a server inside the test.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // A file that is not there yet gives an empty string rather than an error, which lets the
  // callers poll the log before it is created.
  text << in.rdbuf();
  return text.str();
}

// The tags of the trace log, one per line, in order.
std::vector<std::string> LogTags(const fs::path& log) {
  std::vector<std::string> tags;
  std::istringstream in(ReadFile(log));
  std::string line;
  while (std::getline(in, line)) {
    // In "x:[CanClose] True" open is 1 and close is 11, so the tag is the 8 characters from
    // position 3, and the rest starts at 13, past the bracket and a space. The result is "CanClose
    // True". When nothing follows the bracket, close + 2 lies beyond the end and substr would
    // throw, so an empty rest is used and the entry ends in a space. Lines without both marks are
    // dropped.
    const size_t open = line.find(":[");
    const size_t close = line.find(']', open);
    if (open != std::string::npos && close != std::string::npos)
      tags.push_back(line.substr(open + 2, close - open - 2) + " " +
                     (close + 2 <= line.size() ? line.substr(close + 2) : std::string()));
  }
  return tags;
}

// Index of the first tag line beginning with text at or after from; -1 when none.
int Find(const std::vector<std::string>& tags, const std::string& text, int from = 0) {
  // rfind with position 0 can match only at the start of the line, which makes it a prefix test. A
  // negative start is raised to 0, so the -1 of an earlier failed search can be passed in.
  for (int i = std::max(from, 0); i < static_cast<int>(tags.size()); ++i)
    if (tags[static_cast<size_t>(i)].rfind(text, 0) == 0) return i;
  return -1;
}

// Polls the condition while handling this thread's events, without which timers, painting and
// sockets of the program under test would stand still. The condition is tested before the clock,
// so one that became true late still counts. A condition that is never true makes this a plain
// wait.
bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // The short sleep keeps the loop from spinning and leaves time to other threads and processes.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep parallel runs and neighbouring tests out of each
    // other's folders.
    home_ = fs::temp_directory_path() /
            ("hibiki-app-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removes what a crashed run with the same process id may have left.
    fs::remove_all(home_);
    fs::create_directories(home_ / "songs");
    // One byte each: these files are there to be listed and found by name, not to be played.
    for (const char* name : {"alpha.mdx", "bravo.mdx", "charlie.mdx"})
      std::ofstream(home_ / "songs" / name) << "x";
    // The folders are set before any TMain is built, because its start-up already writes the log
    // into the data folder.
    SetDataFolder(home_.string());
    setenv("HIBIKI_PLUGIN_DIR", HIBIKI_PLUGIN_DIR, 1);
    // The program's pictures and default skin as built beside the plug-ins.
    SetInstallFolder(fs::path(HIBIKI_PLUGIN_DIR).parent_path().string());
    // The settings are globals, so changes made by an earlier test would otherwise carry over.
    ResetSettingsToDefaults();
  }
  void TearDown() override {
    // The window goes first, while its folders and the sound driver are still in place; the data
    // folder is deleted last.
    main_.reset();
    SetInstallFolder(ExecutableFolder());
    sdResetForTests();
    fs::remove_all(home_);
  }
  void Start(std::vector<std::string> args = {}) {
    main_ = std::make_unique<TMain>(TMainOptions{std::move(args), true});
    ASSERT_FALSE(main_->Terminated());
    main_->show();
    // The showing is finished by events that arrive after show(), so the log is polled for its
    // line instead of being read once.
    ASSERT_TRUE(WaitFor([&] { return Find(LogTags(Log()), "FirstShowing") >= 0; }, 5000));
  }
  fs::path Log() const { return home_ / "terminal.log"; }

  fs::path home_;
  std::unique_ptr<TMain> main_;
};

TEST_F(MainWindowTest, StartUpRunsItsStepsInOrder) {
  QElapsedTimer clock;
  clock.start();
  Start({"/x", (home_ / "songs").string()});
  // The time is only printed; no limit is set on it.
  std::cout << "[ measured ] start-up to the first showing: " << clock.elapsed() << " ms\n";
  const auto tags = LogTags(Log());
  // The list below holds a pointer into this string, so it has to stay alive as a named variable.
  const std::string title = "SetApplicationTitle " + ApplicationTitle();
  const char* order[] = {"MMTimer",
                         "SimpleDialog SetShowMessageHandle",
                         "GetDesktopPath",
                         "CheckNetworkBoot",
                         "GetDefaultPosition",
                         title.c_str(),
                         "ProcessParametors Start",
                         "ProcessParametors /x",
                         "CheckAlreadyExecute Hibiki 2.xx",
                         "CurrentFiles Create",
                         "CurrentFiles MemInit",
                         "SetDefaultPosition",
                         "HibikiINIFileload",
                         "ReflectionINILocate",
                         "ReflectionMainSetting",
                         "MainFileCtl Create",
                         "MainFileCtl Init",
                         "Compact Create",
                         "Images Create",
                         "SplashInit",
                         "Images Init",
                         "CSkin LoadSkin",
                         "Func Create",
                         "RefreshScreenComponents",
                         "PopupMenus Create",
                         "KeyDef Create",
                         "SetNowParams",
                         "SetWindowOr",
                         "SoundDevice NullStart",
                         "gFileInfo Create",
                         "sdSndEff Create",
                         "sdSetTotalVolume",
                         "Vis Create",
                         "Catalog Create",
                         "Catalog LoadIndex",
                         "Network Create",
                         "HTTPSocket Create",
                         "GetSystemMetrics",
                         "SetWindowMaterial VolumeImage",
                         "Any Font Colors",
                         "SpeanaModeRefresh",
                         "SeekBarImg Init",
                         "ChangeLoopMax 0",
                         "MusicTitle Init",
                         "FileGrid SetColor",
                         "sdSetDriverMode DriverModeUnknown",
                         "sdLoadDLL_MXDRV",
                         "sdCreateWADSPPlugin",
                         "PCMOut StartDSound",
                         "WindowsMessages D&D Start",
                         "PCMOutMenuCallback",
                         "PlayButtonsCallback",
                         "Func AllRedraw",
                         "SplashFree",
                         "SetCompactWindow",
                         "Application ProcessMessages",
                         "BootShowing:=False;",
                         "ApplicationActive",
                         "SetForegroundWindow",
                         "MainFileCtl FileGridRefresh",
                         "Process ParamFilename"};
  int at = -1;
  for (const char* step : order) {
    // The search begins after the previous match, so a line that appeared too early does not
    // count, while other lines may lie in between. With the first step at index 0, the second is
    // looked for from 1.
    const int next = Find(tags, step, at + 1);
    // A missing step gives -1, which is not greater than at even on the first round, so one
    // assertion covers both absence and wrong order.
    ASSERT_GT(next, at) << "missing or out of order: " << step;
    at = next;
  }
  // The folder named on the command line is listed.
  EXPECT_EQ(main_->FileList().CurrentPath(), (home_ / "songs").string() + "/");
  EXPECT_GE(main_->Files().FindByName("bravo.mdx", false, false), 0);
}

// Without the program archive the window is not built: the message names the
// missing file and the program ends with a failure status.
TEST_F(MainWindowTest, MissingProgramArchiveEndsTheStartUpNamingIt) {
  // The folder is created empty, so it exists but has no program archive in it.
  fs::create_directories(home_ / "install");
  SetInstallFolder((home_ / "install").string());
  // Built directly and not through Start, which asserts that the program has not terminated.
  main_ = std::make_unique<TMain>(TMainOptions{{}, true});
  EXPECT_TRUE(main_->Terminated());
  EXPECT_EQ(main_->ExitStatus(), 1);
  const std::string log = ReadFile(Log());
  EXPECT_NE(log.find((home_ / "install" / "Hibiki.qda").string()), std::string::npos) << log;
  // In a normal start this step comes after the pictures and the skin; its absence shows that
  // start-up stopped before the sound device.
  EXPECT_EQ(Find(LogTags(Log()), "SoundDevice NullStart"), -1);
}

// The download panel lies over the information panel while a transfer runs
// and leaves the screen as it was when the transfer ends.
TEST_F(MainWindowTest, DownloadPanelShowsATransferAndGoesAtItsEnd) {
  Start();
  const QRect panel(120, 138, 400, 64);
  // grab renders the given part of the window into a picture, so the comparisons below are made on
  // pixels.
  auto region = [&] { return main_->grab(panel).toImage(); };
  // Pending paint and layout events are handled first, or the reference picture could differ from
  // the one at the end for other reasons.
  QCoreApplication::processEvents();
  const QImage before = region();
  // The transfer callbacks are called by hand, so no network is involved.
  main_->OnTransferStart("List.szip");
  EXPECT_TRUE(main_->DownloadPanel().Visible);
  EXPECT_EQ(main_->DownloadPanel().Status, "Standby...");
  const QImage standby = region();
  EXPECT_NE(standby, before);
  main_->OnTransferProgress(true, true, 50, 100, "Download...50/100 bytes.(50.00per)");
  const QImage half = region();
  EXPECT_NE(half, standby);  // the bar and the status moved on
  // An empty text leaves the status line as it was, which the next line checks: the 50/100 text is
  // still there at 100 of 100.
  main_->OnTransferProgress(false, true, 100, 100, "");
  EXPECT_EQ(main_->DownloadPanel().Status, "Download...50/100 bytes.(50.00per)");
  main_->OnTransferEnd();
  EXPECT_FALSE(main_->DownloadPanel().Visible);
  EXPECT_EQ(region(), before);
}

TEST_F(MainWindowTest, ShutDownStopsTheSoundThenSavesSettingsAndKeys) {
  Start();
  // Command 102 is given Ctrl+K, to be found again in the key file after the shut-down.
  auto& entry = main_->KeyTable().Entries()[static_cast<size_t>(main_->KeyTable().IndexOf(102))];
  entry.Key = 'K';
  entry.Ctrl = true;
  MainINI.SystemConfig.LoopMax = 7;
  MainINI.CompactWindow.Enabled = true;
  MainINI.DefaultLocation.Width = 640;
  MainINI.DefaultLocation.Height = 480;
  // Compact mode is put into effect before closing, because the stored height is expected to
  // survive only the compact window's own size.
  main_->ApplyCompactMode();
  main_->close();
  EXPECT_TRUE(main_->Closing());
  const auto tags = LogTags(Log());
  const int stop = Find(tags, "SndDrv StopDriver");
  const int keys = Find(tags, "KeyDef Free");
  const int save = Find(tags, "Main SaveINIFile");
  // Find gives -1 for a missing line, and -1 would pass the less-than checks below, so presence is
  // asserted first.
  ASSERT_GE(stop, 0);
  ASSERT_GE(keys, 0);
  EXPECT_LT(keys, stop);
  EXPECT_LT(stop, save);
  // The search starts at the save, so the permission to close has to be logged after it.
  EXPECT_GE(Find(tags, "CanClose True", save), 0);
  // 131147 is 75, the code of 'K', plus 131072 for the entry with Ctrl set.
  EXPECT_NE(ReadFile(home_ / "Hibiki.key").find("sdPlay=131147\r\n"), std::string::npos);
  // The globals still hold the values set above. Only after a reset does the 7 below prove that it
  // was read from the file.
  ResetSettingsToDefaults();
  ASSERT_TRUE(LoadSettings((home_ / "Hibiki.ini").string()));
  EXPECT_EQ(MainINI.SystemConfig.LoopMax, 7);
  // In compact mode the stored full size stays.
  EXPECT_EQ(MainINI.DefaultLocation.Height, 480);
  // Nothing is handled once closing.
  EXPECT_FALSE(main_->Commands().Execute(501));
}

TEST_F(MainWindowTest, KeysReachTheCommands) {
  Start({(home_ / "songs").string()});
  QKeyEvent one(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier, "1");
  QApplication::sendEvent(main_.get(), &one);
  EXPECT_TRUE(sdGetMute(0));
  // With Shift held the 1 key arrives as an exclamation mark, not as Key_1, and it reaches channel
  // 8 instead of channel 0.
  QKeyEvent shiftOne(QEvent::KeyPress, Qt::Key_Exclam, Qt::ShiftModifier, "!");
  QApplication::sendEvent(main_.get(), &shiftOne);
  EXPECT_TRUE(sdGetMute(8));
  // The cursor gets a known place first, so the jump to "c" does not depend on where start-up left
  // it.
  main_->Files().SelectRow(0);
  QKeyEvent c(QEvent::KeyPress, Qt::Key_C, Qt::NoModifier, "c");
  QApplication::sendEvent(main_.get(), &c);
  EXPECT_EQ(main_->Files().CursorRow(), main_->Files().FindByName("charlie.mdx", false, false));
  // A modal dialog holds every command off.
  main_->Flags().modalDialogOpen = true;
  // The same key press is sent again while the flag is up, and channel 0 has to keep its state.
  QApplication::sendEvent(main_.get(), &one);
  EXPECT_TRUE(sdGetMute(0));
  // Lowered again, or the tempo keys below would be held off as well.
  main_->Flags().modalDialogOpen = false;
  QKeyEvent shiftLeft(QEvent::KeyPress, Qt::Key_Left, Qt::ShiftModifier);
  QApplication::sendEvent(main_.get(), &shiftLeft);
  EXPECT_EQ(sdGetTempo(), -16);
  // The tempo change lasts only while the key is held: the press gives -16 and the release brings
  // back 0. The release carries no Shift, so it also works when Shift was let go first.
  QKeyEvent leftUp(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier);
  QApplication::sendEvent(main_.get(), &leftUp);
  EXPECT_EQ(sdGetTempo(), 0);
}

// Each of the seven menus as the window shows it: every item of the core's menu,
// enabled, with its caption and tick; choosing one runs its command.
TEST_F(MainWindowTest, PopupMenusShowEveryItemEnabledAndRunTheChosenOne) {
  Start({(home_ / "songs").string()});
  struct TCase {
    int32_t menu;
    int32_t choose;  // 0: only looked at
    std::function<bool()> effect;
  };
  const TCase cases[] = {
      {206, 0, nullptr},
      {208, 1001, [] { return VisINI.VisGlobal.VisualMode == 7; }},
      {209, 1103, [] { return MainINI.SystemConfig.PlayMode == 3; }},
      {212, 807, [] { return !MainINI.CompactWindow.FlortDockMain; }},
      {213, 742, [] { return MainINI.SystemConfig.UseSRCMode == 2; }},
      {500, 502, [] { return sdGetMute(0) && sdGetMute(15); }},
      {804, 0, nullptr},
  };
  // These starting values are the opposite of what commands 807, 742 and 502 should leave, so
  // their effects cannot be true beforehand.
  MainINI.CompactWindow.FlortDockMain = true;
  MainINI.SystemConfig.UseSRCMode = 1;
  sdSetMuteAll(false);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.menu);
    // Built from the same settings just before the window opens its own menu, so ticks and
    // captions can be compared one to one.
    const TPopupMenu items = BuildPopupMenu(c.menu);
    bool seen = false;
    // ShowPopupMenu does not return while the menu is open, so the check is queued beforehand and
    // runs inside the menu's event loop.
    QTimer::singleShot(0, [&] {
      auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      // A failed assertion leaves only this lambda; seen then stays false and the check after the
      // menu fails too.
      ASSERT_NE(shown, nullptr);
      seen = true;
      QAction* chosen = nullptr;
      // A std::function, because it has to call itself for submenus; that way the chosen command
      // is also found below the top level.
      std::function<void(const QMenu*, const TPopupMenu&)> compare = [&](const QMenu* menu,
                                                                         const TPopupMenu& core) {
        const QList<QAction*> actions = menu->actions();
        // Equal counts are asserted before the loop, which uses one index for both lists.
        ASSERT_EQ(actions.size(), static_cast<qsizetype>(core.size()));
        for (size_t i = 0; i < core.size(); ++i) {
          const TPopupMenuItem& item = core[i];
          QAction* action = actions[static_cast<qsizetype>(i)];
          EXPECT_EQ(action->isSeparator(), item.Kind == TPopupMenuItem::TKind::Separator);
          if (action->isSeparator()) continue;
          EXPECT_EQ(action->text().toStdString(), Tr(item.Caption));
          EXPECT_TRUE(action->isEnabled()) << item.Caption;
          EXPECT_EQ(action->isChecked(), item.Checked) << item.Caption;
          if (item.Kind == TPopupMenuItem::TKind::SubMenu) {
            ASSERT_NE(action->menu(), nullptr);
            compare(action->menu(), item.Items);
          } else if (item.Command == c.choose) {
            chosen = action;
          }
        }
      };
      compare(shown, items);
      if (chosen != nullptr) {
        chosen->trigger();
      } else {
        // Finding no item is accepted only for the menus that are merely looked at.
        EXPECT_EQ(c.choose, 0);
      }
      // Closing the menu is what lets ShowPopupMenu return; triggering an action from code does
      // not close it.
      shown->close();
    });
    main_->ShowPopupMenu(c.menu);
    EXPECT_TRUE(seen);
    if (c.effect) {
      EXPECT_TRUE(c.effect());
    }
  }
}

TEST_F(MainWindowTest, ASecondProcessHandsItsFileToTheFirst) {
  const QString program = QStringLiteral(HIBIKI_BIN_DIR "/hibiki");
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", "offscreen");
  // All the processes get the same data folder, and with it the same log and the same socket name,
  // which is derived from that folder.
  env.insert("HIBIKI_HOME", QString::fromStdString(home_.string()));
  QProcess first;
  first.setProcessEnvironment(env);
  first.start(program, {});
  ASSERT_TRUE(first.waitForStarted(5000));
  // The second process may start only when the first is up, or there would be no server to take
  // its file.
  ASSERT_TRUE(WaitFor([&] { return Find(LogTags(Log()), "FirstShowing") >= 0; }, 10000))
      << ReadFile(Log());
  const std::string song = (home_ / "songs" / "bravo.mdx").string();
  QProcess second;
  second.setProcessEnvironment(env);
  second.start(program, {QString::fromStdString(song)});
  ASSERT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.exitCode(), 0);
  // The path shows up in the log once the first process has received it, which can be after the
  // second has ended, so it is waited for.
  EXPECT_TRUE(WaitFor([&] { return Find(LogTags(Log()), "CopyData " + song) >= 0; }, 5000))
      << ReadFile(Log());
  EXPECT_GE(Find(LogTags(Log()), "Application Terminate"), 0);
  // The second start added to the running instance's log, it did not cut it.
  EXPECT_GE(Find(LogTags(Log()), "FirstShowing"), 0) << ReadFile(Log());
  // The log holds a terminate line by now; the first process still running shows that it was not
  // the one that ended.
  EXPECT_EQ(first.state(), QProcess::Running);

  // A second start naming nothing that exists says so and fails.
  QProcess missing;
  missing.setProcessEnvironment(env);
  missing.start(program, {QString::fromStdString((home_ / "songs" / "gone.mdx").string())});
  ASSERT_TRUE(missing.waitForFinished(10000));
  EXPECT_EQ(missing.exitCode(), 1);
  EXPECT_NE(missing.readAllStandardError().toStdString().find("gone.mdx"), std::string::npos);

  // The socket lives in the user's private runtime folder, not the shared one.
  const std::string socket = SingleInstanceName(home_.string() + "/").toStdString();
  // A match at position 0 means that the socket's path begins with the private folder.
  EXPECT_EQ(socket.rfind(PrivateRuntimeFolder() + "/", 0), 0u) << socket;
  EXPECT_TRUE(fs::is_socket(socket)) << socket;
  first.kill();
  // Waits until the killed process is really gone, so that TearDown does not delete the folder
  // under it.
  first.waitForFinished(5000);
}

// The second start checks who runs the server before it sends the path: a socket
// of another user (here: a server expected to be of another user id) hears nothing.
TEST(SingleInstance, APathGoesOnlyToAServerOfThisUser) {
  // The process id in the name keeps this server apart from a running program and from parallel
  // test runs.
  const QString name = QString::fromStdString(PrivateRuntimeFolder()) +
                       QStringLiteral("/hibiki-test-%1").arg(getpid());
  std::vector<std::string> received;
  TSingleInstanceServer server(name, [&](const std::string& text) { received.push_back(text); });
  ASSERT_TRUE(server.Listening());
  // The server belongs to this user, so expecting the next user id makes it look foreign without
  // needing a second account.
  EXPECT_EQ(HandOverToRunningInstance(name, "\"/a/b.mdx\"", getuid() + 1),
            THandOverResult::ForeignServer);
  // The condition never holds, so this handles events for 200 ms and gives a wrongly sent path
  // time to arrive before the check.
  WaitFor([] { return false; }, 200);
  EXPECT_TRUE(received.empty());
  EXPECT_EQ(HandOverToRunningInstance(name, "\"/a/b.mdx\""), THandOverResult::HandedOver);
  // The server lives in this same process and may get the text only when events are handled, so
  // success of the hand-over is not yet proof of receipt.
  EXPECT_TRUE(WaitFor([&] { return !received.empty(); }, 5000));
  // The whole list is compared: one message, with its quotes intact, and nothing from the refused
  // attempt.
  EXPECT_EQ(received, std::vector<std::string>{"\"/a/b.mdx\""});
}

}  // namespace
}  // namespace hibiki::app
