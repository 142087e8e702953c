// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's creation (the program's start-up), its first showing and its
// closing (the shut-down), each step written to the trace log.
#include <QApplication>
#include <QCloseEvent>
#include <QHideEvent>
#include <QLocale>
#include <QScreen>
#include <QTimer>

#include <cstdio>

#include "app/ConvertWindow.h"
#include "app/FileListView.h"
#include "app/FloatingFileWindow.h"
#include "app/KeyCodes.h"
#include "app/MainWindow.h"
#include "app/MainWindowFlags.h"
#include "app/NetFindWindow.h"
#include "app/ProgramCursor.h"
#include "app/ProgramTranslator.h"
#include "app/SingleInstance.h"
#include "app/SplashWindow.h"
#include "app/ToolTipWindow.h"
#include "engine/driver/SndDrv.h"
#include "engine/dsp/DspLayer.h"
#include "files/Catalog.h"
#include "files/CurrentFiles.h"
#include "files/MainFileCtl.h"
#include "play/PlayModes.h"
#include "ui/core/KeyHandler.h"
#include "ui/core/MainDisplay.h"
#include "ui/core/MainLayout.h"
#include "ui/core/StartupArgs.h"
#include "util/Platform.h"
#include "util/ProgramFolders.h"
#include "util/Settings.h"
#include "util/SimpleDialog.h"
#include "util/TermLog.h"
#include "util/Texts.h"
#include "util/Version.h"

namespace hibiki::app {
namespace {

// Builds the main window in one long Startup run from the constructor, finishes it in FirstShowing
// once the window is on screen, and takes it all down again in Shutdown. Startup may stop early;
// it then sets terminated_, which keeps Shutdown from touching members that were never made. At
// its very end it sets bootShowing_, which lets showEvent queue FirstShowing. Shutdown runs from
// closeEvent or, failing that, from the destructor, and shutDown_ lets it work only once. From
// closing_ on, the timer and application-state handlers do nothing.
QRect Q(const TRect& r) { return {r.Left, r.Top, r.Width(), r.Height()}; }

// Gives the primary screen's full geometry, or 1920x1080 when Qt reports no screen, so the placing
// code has a usable size in either case.
QSize ScreenSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen != nullptr ? screen->geometry().size() : QSize(1920, 1080);
}

// The parent owns the timer, so nobody deletes it by hand. Precise timing is asked for because
// Qt's default coarse timers may be off by about 5%. The timer is only configured here, not
// started.
QTimer* MakeTimer(QObject* parent, int ms, bool oneShot) {
  auto* timer = new QTimer(parent);
  timer->setTimerType(Qt::PreciseTimer);
  timer->setInterval(ms);
  timer->setSingleShot(oneShot);
  return timer;
}

}  // namespace

// The constructor returns normally even when start-up was broken off; terminated_ is what tells
// the two cases apart.
TMain::TMain(TMainOptions options)
    : QWidget(nullptr, Qt::FramelessWindowHint), options_(std::move(options)) {
  Startup();
}

// A window that was never closed is shut down here; after a closeEvent the call returns at once.
// The message handle is cleared because it points at host_, a member that is about to be
// destroyed.
TMain::~TMain() {
  if (!terminated_) Shutdown();
  SetShowMessageHandle(nullptr);
}

TPlayerWindowFlags& TMain::Flags() { return *flags_; }

// The order matters throughout: messages can be shown first, then come the checks that may end the
// program, the settings, the pictures, the commands, the sound and last the timers. Each early
// return sets terminated_ first, since Shutdown uses commands_, session_ and the timers without
// asking whether they exist.
void TMain::Startup() {
  const std::string programFolder = InstallFolder();
  const std::string dataFolder = DataFolder();
  // Held until the single-instance check: a second start must not cut the running
  // instance's log.
  TermLogHold(StateFolder() + kTermLogFileName);
  // The host is set up before anything can fail, because the refusals below are shown through it.
  host_.SetQuiet(options_.Quiet);
  host_.SetOwner(this);
  host_.SetInformationSink([this](const std::string& text) { ShowInformationText(text); });
  flags_ = std::make_unique<TMainWindowFlags>(*this);
  flags_->windowVisible = false;  // until the window is shown

  TermLog("MMTimer", "PreciseTimer");
  TermLog("SimpleDialog", "SetShowMessageHandle");
  SetShowMessageHandle(&host_);
  TermLog("GetDesktopPath", programFolder);
  TermLog("CheckNetworkBoot", programFolder);
  // Searching backwards from position 0 can match only at the very start, so this is a "starts
  // with two backslashes" test: \\server\share is refused, a mapped drive such as Z:\hibiki is
  // not.
  if (programFolder.rfind("\\\\", 0) == 0) {
    host_.ShowMessage(
        "ネットワーク経由での起動はサポートされていません。\nネットワークドライブを割り当て場合は使"
        "用可能です。",
        kMessageCaption);
    terminated_ = true;
    return;
  }
  TermLog("GetDefaultPosition", "");
  const QSize screen = ScreenSize();
  // Parks the window with its top left corner at the screen's far corner, (1920, 1080) on a
  // 1920x1080 screen, until ReflectionINILocate gives it its real place.
  move(screen.width(), screen.height());
  TermLog("SetApplicationTitle", ApplicationTitle());
  // The application title is the program's own mark; the application name stays
  // "hibiki", which the desktop knows the window by (WM_CLASS).
  qApp->setProperty("applicationTitle", QString::fromStdString(ApplicationTitle()));
  setWindowTitle(QString::fromUtf8(kWindowCaption));

  TermLog("ProcessParametors", "Start");
  for (const std::string& arg : options_.Args) TermLog("ProcessParametors", arg);
  paramFilename_ = ParamFilenameOf(options_.Args);
  // The arguments that name nothing are gathered into one text, one per line. It goes to stderr
  // now and, if this instance goes on, into a message box at the end of FirstShowing.
  for (const std::string& missing : ArgumentsNamingNothing(options_.Args)) {
    TermLog("ProcessParametors", "Missing " + missing);
    missingArguments_ += std::string(missingArguments_.empty() ? "" : "\n") +
                         TrArgs(kArgumentMissingText, {missing});
  }
  if (!missingArguments_.empty()) std::fprintf(stderr, "hibiki: %s\n", missingArguments_.c_str());

  TermLog("CheckAlreadyExecute", kWindowCaption);
  const QString instanceName = SingleInstanceName(dataFolder);
  // An empty text is handed over when no file was named, so the running instance is contacted in
  // that case too.
  const THandOverResult handOver = HandOverToRunningInstance(
      instanceName, paramFilename_.empty() ? std::string() : HandOverText(paramFilename_));
  // The running instance takes over and this one ends. Its log lines are appended to the log
  // instead of starting a fresh one, and terminated_ is set so that no settings are saved from
  // here.
  if (handOver == THandOverResult::HandedOver) {
    TermLog("Application", "Terminate");
    TermLogRelease(TTermLogRelease::Append);
    terminated_ = true;
    // Nothing to open was named: the running instance has nothing, and the user hears why.
    exitStatus_ = paramFilename_.empty() && !missingArguments_.empty() ? 1 : 0;
    return;
  }
  // Unlike a completed hand-over this does not end the program: the file is not handed on and
  // start-up continues in this process.
  if (handOver == THandOverResult::ForeignServer) {
    TermLog("CheckAlreadyExecute", "ForeignServer");
    std::fprintf(stderr,
                 "hibiki: the single-instance socket %s belongs to another user; not used\n",
                 instanceName.toLocal8Bit().constData());
  }
  TermLogRelease(TTermLogRelease::Fresh);
  instance_ = std::make_unique<TSingleInstanceServer>(
      instanceName, [this](const std::string& text) { ReceiveHandOver(text); });

  TermLog("CurrentFiles", "Create");
  // The window is the list view's parent. It has to exist before the session, which takes a
  // pointer to it.
  listView_ = new TFileListView(this);
  session_ =
      std::make_unique<TPlayerSession>(host_, *flags_, TSettingsAccess::ReadWrite, this, listView_);
  TermLog("CurrentFiles", "MemInit");

  // The centred default place is set before the settings are loaded, and the window is moved only
  // afterwards, when ReflectionINILocate reads MainINI.DefaultLocation.
  const TRect centred = CentredRect(kMainWidth, kDefaultHeight, screen.width(), screen.height());
  TermLog("SetDefaultPosition", kWindowCaption);
  SetMainWindowDefaults(centred.Left, centred.Top, kMainWidth, kDefaultHeight);
  resize(kMainWidth, kDefaultHeight);

  TermLog("HibikiINIFileload", SettingsFilePath());
  session_->LoadSettings();
  TermLog("Translation", ActiveTextLanguage() == TextLanguage::English ? "en" : "ja");
  ApplyProgramLanguage();
  TermLog("ReflectionINILocate", "");
  ReflectionINILocate();
  TermLog("ReflectionMainSetting", "");
  // On this first call neither the display nor the redraw timer exists, so those two parts are
  // skipped; ReflectListFont and SetRedrawInterval are called again below once each has been made.
  ReflectionMainSetting();

  TermLog("MainFileCtl", "Create");
  session_->SetConverter(this);
  session_->CreateFileList();
  Player().SetMinimised([this] { return isMinimized(); });
  listView_->SetFiles(&Files(), [this] { return FileList().CurrentPath(); });
  TermLog("MainFileCtl", "Init");
  session_->InitFileList();
  TermLog("Compact", "Create");
  TermLog("Compact", "Init");

  TermLog("Images", "Create");
  TermLog("SplashInit", MainINI.SystemConfig.SplashScreen ? "On" : "Off");
  // The splash window needs both the setting and a start that is not quiet. It uses the saved
  // place, so the settings must be loaded by now.
  if (MainINI.SystemConfig.SplashScreen && !options_.Quiet) {
    splash_ =
        std::make_unique<TSplashWindow>(MainINI.DefaultLocation.Left, MainINI.DefaultLocation.Top);
    splash_->show();
  }
  TermLog("SplashTextOut", "");
  TermLog("Images", "Init");
  Splash("LoadDefaultSkin.");
  TermLog("CSkin", "LoadSkin");
  TermLog("Images", "LoadSkin");
  // The window is drawn from the program's pictures and the skin alone: without
  // them it says which file is missing or damaged and the program ends.
  display_ = std::make_unique<TMainDisplay>(CacheFolder());
  // Load returns the error text, and an empty text means success. On failure the exit status
  // becomes 1 and the log is ended here, because terminated_ keeps Shutdown, which would otherwise
  // end it, from running.
  if (const std::string error = display_->Load(programFolder, MainINI.SystemConfig.SKIFilename);
      !error.empty()) {
    TermLog("Images", "LoadFailed");
    host_.ShowMessage(TrArgs("画面の素材を読み込めないため起動できません。\n%1", {error}),
                      kMessageCaption);
    display_.reset();
    terminated_ = true;
    exitStatus_ = 1;
    TermLogEnd();
    return;
  }
  // The display reports the rectangles it has changed; update() only schedules a repaint, so
  // several reports can be met by one paint event.
  display_->SetChangedArea(
      [this](const TRect& r) { update(r.Left, r.Top, r.Width(), r.Height()); });
  listView_->SetSkin(display_->Skin(), display_->BarPictures(), host_);
  ReflectListFont();
  TermLog("GridScroll", "LoadSkin");
  TermLog("Func", "Create");
  TermLog("FuncImg", "SetMaterial");
  TermLog("Func", "Regist");
  TermLog("RefreshScreenComponents", "");
  TermLog("PopupMenus", "Create");
  TermLog("KeyDef", "Create");
  // The key definitions and the commands are made before the key handler, which is given both. The
  // definitions loaded here are written back in Shutdown.
  keyDef_ = std::make_unique<TKeyDef>(ConfigFolder() + TKeyDef::kFileName);
  keyDef_->Load();
  commands_ = std::make_unique<TMainCommands>(host_, *flags_, Player(), FileList(), Files(), *this);
  commands_->SetHelpFolder(programFolder, QLocale().name().toStdString());
  keys_ = std::make_unique<TKeyHandler>(*keyDef_, *commands_, Files(), Player());
  // Double and right clicks go through the command table, while the wheel scrolls the list
  // directly and therefore asks Accepting() itself.
  listView_->accepting = [this] { return commands_->Accepting(); };
  listView_->onDoubleClick = [this] { commands_->Execute(Cmd::Execute); };
  listView_->onRightClick = [this] { commands_->Execute(Cmd::ShowFileMenu); };
  listView_->onWheel = [this](int direction, Qt::KeyboardModifiers modifiers) {
    if (commands_->Accepting()) Files().ScrollPage(direction, ModifierBits(modifiers));
  };
  TermLog("SetNowParams", "");
  TermLog("SetMouseCursor", "");
  setCursor(ProgramCursor(InstallFolder()));
  listView_->setCursor(cursor());
  TermLog("SetWindowOr", "");
  flags_->modalDialogOpen = false;
  flags_->playStarting = false;
  TermLog("PeekLevel", "Create");
  TermLog("PeekLevel", "Init");

  Splash("SoundDeviceInitialize.");
  TermLog("SoundDevice", "NullStart");
  session_->StartDriverLayer();
  Splash("SoundDeviceCreated.");
  TermLog("gFileInfo", "Create");
  session_->AttachPlayControl();
  // The end of a song only starts a 1 ms single-shot timer, so Player().SongEnded() runs later
  // from the event loop and not inside this callback. The null test covers the time until
  // nextTimer_ is made further down.
  session_->Control().SetOnSongEnded([this] {
    if (nextTimer_ != nullptr) nextTimer_->start();
  });
  TermLog("gFileInfo", "Init");
  TermLog("sdSndEff", "Create");
  session_->CreateSpectrum();
  TermLog("sdSetTotalVolume", std::to_string(MainINI.SystemConfig.TotalVolume));
  session_->SetTotalVolume();
  TermLog("Vis", "Create");
  TermLog("Vis", "Init");
  if (display_) display_->StartVisualiser();
  TermLog("Catalog", "Create");
  TermLog("Catalog", "Init");
  session_->InitCatalog();
  TermLog("Catalog", "LoadIndex");
  session_->LoadCatalogIndex();
  TermLog("Network", "Create");
  session_->Network().SetProgress(this);
  TermLog("Network", "Startup:" + CacheFolder());
  TermLog("HTTPSocket", "Create");
  TermLog("HTTPSocket", "Startup");
  Splash("ToolClassCreated.");
  TermLog("GetSystemMetrics", "");
  TermLog("SetLoadedFlag", "False");
  TermLog("SetWindowMaterial", "VolumeImage");
  TermLog("SetWindowMaterial", "TransTempoImg");
  TermLog("Any Font Colors", "");
  Splash("WindowColorSetting.");
  TermLog("SpeanaModeRefresh", "");
  TermLog("SeekBarImg", "Init");
  TermLog("Vis", "ResetImages");
  TermLog("ChangeLoopMax", "0");
  Player().ChangeLoopMax(0);
  TermLog("Screen Init", "");
  TermLog("MusicTitle", "Init");
  TermLog("MusicTitle", "SetString");
  // The program's line, naming the libraries it loads here; plain ASCII, so the
  // same bytes in CP932. The strip shows it until a song starts.
  title_ = std::string("Hibiki Ver") + ProgramVersion() + " use X68Sound.so WinFMP/PMDWin.so";
  titleCp932_ = title_;
  TermLog("MusicTitle", "SetString");
  TermLog("FileGrid", "SetColor");
  TermLog("GridScroll", "Create");
  Splash("EtcProcInitialized.");
  TermLog("sdSetDriverMode", "DriverModeUnknown");
  session_->ResetDriverMode();
  TermLog("ChangeDriverMode", "");
  TermLog("sdLoadDLL_MXDRV", "");
  Splash("SoundDLLInitialized.");
  TermLog("sdCreateWADSPPlugin", MainINI.WinAMPDSPPlugin.Enabled ? "Enabled" : "Disabled");
  sdApplyDspPluginSetting();
  TermLog("PCMOut", "StartDSound");
  session_->StartOutputEngine();
  Splash("SoundDeviceInitialized.");
  TermLog("WindowsMessages", "D&D Start");
  // Drops are accepted only now that the list, the commands and the sound are in place; Shutdown
  // switches them off again before it frees anything.
  setAcceptDrops(true);
  TermLog("WindowsMessages", "SetApplicationIvent");
  connect(qApp, &QGuiApplication::applicationStateChanged, this,
          [this](Qt::ApplicationState state) {
            if (closing_) return;
            active_ = state == Qt::ApplicationActive;
            flags_->applicationActive = active_;
            RefreshParts();
          });

  // The five timers.
  rewriteTimer_ = MakeTimer(this, 33, false);
  SetRedrawInterval();
  connect(rewriteTimer_, &QTimer::timeout, this, [this] { RewriteTick(); });
  // A single shot of 3 seconds: when it fires, the information text is cleared and the parts are
  // redrawn without it. Starting it again begins the 3 seconds anew.
  informationTimer_ = MakeTimer(this, 3000, true);
  connect(informationTimer_, &QTimer::timeout, this, [this] {
    if (closing_) return;
    message_.clear();
    RefreshParts();
  });
  nextTimer_ = MakeTimer(this, 1, true);
  connect(nextTimer_, &QTimer::timeout, this, [this] {
    if (!closing_) Player().SongEnded();
  });
  fileGridTimer_ = MakeTimer(this, 50, false);  // the title reader runs its own through the host
  dragTimer_ = MakeTimer(this, 100, true);
  // A press held for the drag delay starts a drag of its row to the conversion
  // window; a release before then is a plain click.
  listView_->onLeftPress = [this](int32_t row) {
    dragRow_ = row;
    dragTimer_->start();
  };
  listView_->onLeftRelease = [this] { dragTimer_->stop(); };
  // The commands are asked again when the delay has passed, since the state may have changed after
  // the press. A row without a drag entry starts nothing.
  connect(dragTimer_, &QTimer::timeout, this, [this] {
    if (closing_ || !commands_->Accepting()) return;
    if (const auto entry = FileList().DragEntry(dragRow_)) StartConvertDrag(*entry);
  });

  TermLog("PCMOutMenuCallback", "");
  OutputChanged();
  TermLog("PlayButtonsCallback", "");
  PlayStateChanged();
  TermLog("Func", "AllRedraw");
  TermLog("SplashFree", "");
  splash_.reset();
  // Set only here, at the end, so a start-up that was broken off never leads to FirstShowing.
  bootShowing_ = true;
  setFocusPolicy(Qt::StrongFocus);
}

// Places the window from the saved settings. The width is always kMainWidth, whatever was saved;
// in compact mode the height is the title bar's bottom plus the strip. FitToScreen gets edges, not
// sizes: a top of 50 and a height of 400 give a bottom of 450.
void TMain::ReflectionINILocate() {
  const auto& l = MainINI.DefaultLocation;
  const bool compact = MainINI.CompactWindow.Enabled;
  const int height =
      compact ? MainLayoutFor(l.Height).TitleBar.Bottom + kCompactStripHeight : l.Height;
  const QSize screen = ScreenSize();
  const TRect fitted = FitToScreen({l.Left, l.Top, l.Left + kMainWidth, l.Top + height},
                                   screen.width(), screen.height());
  setGeometry(Q(fitted));
}

// Applies the settings that take effect without a restart. It may be called before the display and
// the timers exist, so the steps that need them check for that.
void TMain::ReflectionMainSetting() {
  SetProcessPriority(MainINI.SystemConfig.MainPriorityLevel);
  ReflectListFont();
  PlaceFileList();
  if (rewriteTimer_ != nullptr) SetRedrawInterval();
}

void TMain::ReflectListFont() {
  if (!display_) return;  // taken when the display is made
  display_->ReflectListFont();
  listView_->SetText(display_->ListText(), display_->ListRowHeight());
}

// A zero timer lets the show event finish before FirstShowing runs from the event loop. Later
// showings find bootShowing_ cleared and only set the flag.
void TMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  flags_->windowVisible = true;
  if (bootShowing_) QTimer::singleShot(0, this, [this] { FirstShowing(); });
}

// A spontaneous hide comes from the window system, for example when the window is minimised, and
// leaves windowVisible set; only a hide by the program itself clears it.
void TMain::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (!event->spontaneous()) flags_->windowVisible = false;
}

// The part of start-up that needs a visible window. It gives up if the window began to close
// between the show event and this call.
void TMain::FirstShowing() {
  if (!bootShowing_ || closing_) return;
  TermLog("SetCompactWindow", MainINI.CompactWindow.Enabled ? "On" : "Off");
  SetCompactWindow();
  TermLog("Application", "ProcessMessages");
  // Lets the waiting events, paints among them, be handled before the list is refreshed and a song
  // is opened, either of which may take a while.
  QCoreApplication::processEvents();
  TermLog("BootShowing:=False;", "");
  bootShowing_ = false;
  TermLog("ApplicationActive", "");
  active_ = true;
  TermLog("SetForegroundWindow", "SetActiveWindow");
  raise();
  activateWindow();
  TermLog("MainFileCtl", "FileGridRefresh");
  FileList().RefreshList();
  TermLog("Process", "ParamFilename");
  // The named file is opened after the list has been refreshed, and the name is then cleared. The
  // message about missing arguments comes last, so it does not hold up the file.
  if (!paramFilename_.empty()) {
    OpenParam(paramFilename_);
    paramFilename_.clear();
  }
  if (!missingArguments_.empty()) host_.ShowMessage(missingArguments_, kMessageCaption);
  TermLog("FirstShowing", "Done");
}

// Does nothing when the splash window is switched off, the start is quiet or the splash has
// already been released.
void TMain::Splash(const std::string& line) {
  if (splash_) splash_->AddLine(line);
}

// The tool tip window is made at the first song that needs it and then kept for the following
// ones.
void TMain::SongStartedMinimised(const std::string& path, const std::string& title) {
  if (!toolTip_) toolTip_ = std::make_unique<TToolTipWindow>();
  toolTip_->ShowSong(path, title, MainINI.SystemConfig.ToolTipTransparentLevel);
}

void TMain::OpenParam(const std::string& path) { FileList().OpenPath(path, true); }

void TMain::closeEvent(QCloseEvent* event) {
  Shutdown();
  event->accept();
}

// Takes the program down in a fixed order: input off, sound stopped, timers stopped, place and
// settings saved, and only then the session's data released. Releasing before saving would take
// away the session that writes the settings.
void TMain::Shutdown() {
  if (shutDown_ || terminated_) return;
  shutDown_ = true;
  TermLog("StartCloseProcess", "");
  TermLog("WADSPPlugin", "Free");
  sdFreeWADSPPlugin();
  TermLog("ApplicationMinimized", "");
  TermLog("OnIdleEvent", "SetNil");
  TermLog("DragAcceptFiles", "False");
  setAcceptDrops(false);
  TermLog("Main", "SetWindowStyle");
  // The closing flags go up before anything is freed, because the timers run on until further down
  // and their handlers look at closing_.
  closing_ = true;
  commands_->SetClosing(true);
  Player().SetClosing(true);
  qApp->setProperty("applicationTitle", QString::fromUtf8(kClosingTitle));
  setWindowTitle(QString::fromUtf8(kClosingTitle));
  if (floating_) floating_->hide();
  TermLog("GridScroll", "Free");
  TermLog("KeyDef", "Free");
  // A failure to save the key definitions is only logged here; the shut-down goes on.
  if (!keyDef_->SaveTellingFailure()) TermLog("KeyDef", "SaveFailed");
  TermLog("PopupMenus", "Free");
  // The conversion window keeps its list in the automatic list file.
  if (converter_) {
    TermLog("WavesOut", "Close");
    // The geometry is taken while the conversion window still exists and before the settings are
    // saved below.
    converter_->StoreGeometry();
    converter_.reset();
  }
  TermLog("SndDrv", "StopDriver");
  session_->StopDriver();
  TermLog("PCMOut", "StopDriver");
  session_->StopOutput();
  // The spectrum engine outlives the last update of the visualiser.
  if (display_) display_->StopVisualiser();
  session_->FreeSpectrum();
  if (floating_) {
    TermLog("FlortFile", "Close");
    floating_->close();
    TermLog("FlortFile", "Free");
  }
  TermLog("Timers", "Disabled");
  // All five timers exist here: Shutdown returns early after a broken-off start, and a completed
  // one has made each of them.
  for (QTimer* timer : {informationTimer_, fileGridTimer_, rewriteTimer_, nextTimer_, dragTimer_})
    timer->stop();
  TermLog("Main", "SavePosition");
  MainINI.DefaultLocation.Left = x();
  MainINI.DefaultLocation.Top = y();
  // In compact mode the window is only as high as the title bar and the strip; saving that would
  // lose the full height wanted when compact mode is left.
  if (!MainINI.CompactWindow.Enabled) {
    MainINI.DefaultLocation.Width = width();
    MainINI.DefaultLocation.Height = height();
  }
  TermLog("Main", "SaveINIFile");
  if (!session_->SaveSettings()) TermLog("Main", "SaveINIFileFailed");
  TermLog("MainFileCtl", "FreeMemory");
  session_->Release();
  TermLog("Catalog", "Free");
  TermLog("PCMOut", "FreeMemory");
  TermLog("Func", "FreeMemory");
  TermLog("Images", "FreeMemory");
  TermLog("TimeEndPeriod", "");
  TermLog("CurrentFiles", "MemFree");
  instance_.reset();
  TermLog("CanClose", "True");
  TermLogEnd();
}

}  // namespace hibiki::app
