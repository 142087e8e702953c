// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window TMain: its creation is the program's start-up and its closing
// the shut-down, both in a fixed order written to the trace log. Between them it
// forwards keys, mouse work, dropped files, the second instance's text and its
// timers to the core, and draws what the core reports.

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "app/PictureBlit.h"
#include "app/QtUiHost.h"
#include "engine/output/PlayerWindow.h"
#include "files/FileListServices.h"
#include "gfx/Picture.h"
#include "play/MainPlayer.h"
#include "play/PlayerSession.h"
#include "ui/core/CommandTable.h"
#include "ui/core/DownloadPanel.h"
#include "ui/core/MainCommands.h"
#include "ui/core/MainScreen.h"
#include "ui/core/PopupMenus.h"
#include "util/Version.h"

class QMenu;
class QPainter;
class QTimer;

namespace hibiki {
class TCurrentFiles;
class TMainFileCtl;
class TKeyHandler;
class TMainDisplay;
}  // namespace hibiki

namespace hibiki::app {

class TConvertWindow;
class TFileListView;
class TFloatingFileWindow;
class TSingleInstanceServer;
class TSplashWindow;
class TToolTipWindow;
class TNetFindWindow;
class TMainWindowFlags;

// The application title: the program and its one version (the build's).
inline std::string ApplicationTitle() { return std::string(kProgramName) + " " + ProgramVersion(); }
inline constexpr const char* kWindowCaption = "Hibiki 2.xx";
// The drag format of a song on its way to the conversion window: the path, a
// line feed and the title in CP932.
inline constexpr const char* kConvertEntryMime = "application/x-hibiki-convert-entry";
inline constexpr const char* kClosingTitle = "RAVAdozo";
inline constexpr int kDefaultHeight = 451;

struct TMainOptions {
  std::vector<std::string> Args;  // without the program name
  bool Quiet = false;             // message boxes only to the trace log
};

class TMain final : public QWidget,
                    public IPlayDisplay,
                    public IMainWindowCommands,
                    public ITransferProgress,
                    public IConverterSink {
  Q_OBJECT
 public:
  explicit TMain(TMainOptions options);
  ~TMain() override;

  // Start-up ended by terminating: another instance runs (exit status 0), or a
  // file the window is drawn from is missing or damaged (exit status 1).
  bool Terminated() const { return terminated_; }
  int ExitStatus() const { return exitStatus_; }
  bool Closing() const { return closing_; }

  TMainPlayer& Player() { return session_->Player(); }
  TMainCommands& Commands() { return *commands_; }
  TKeyDef& KeyTable() { return *keyDef_; }
  TCurrentFiles& Files() { return session_->Files(); }
  TMainFileCtl& FileList() { return session_->FileList(); }
  TPlayerWindowFlags& Flags();
  // Opens what a second instance sent (its rules apply).
  void ReceiveHandOver(const std::string& text);
  // Handles a key as the window does (Windows key code).
  void HandleKey(uint16_t key, bool shift, bool ctrl, bool alt);
  void HandleKeyUp(uint16_t key);

  // IPlayDisplay
  void DriverModeChanged() override;
  void TitleChanged(const std::string& title, int escapeMode) override;
  void PlayStateChanged() override;
  void LoopMaxChanged() override;
  void VolumeChanged() override;
  void TempoChanged() override;
  void MutesChanged() override;
  void SetRedrawEnabled(bool enabled) override;
  void SongStartedMinimised(const std::string& path, const std::string& title) override;

  // ITransferProgress: the download panel over the information panel. Transfers
  // block the UI thread, so each call repaints the panel at once.
  void OnTransferStart(const std::string& caption) override;
  void OnTransferProgress(bool setText, bool setPosition, int64_t position, int64_t maximum,
                          const std::string& text) override;
  void OnTransferEnd() override;
  const TDownloadPanelState& DownloadPanel() const { return download_; }

  // IMainWindowCommands
  void ShowPopupMenu(int32_t command) override;
  void OpenKeySetup() override;
  void ShowAbout() override;
  void ShowCatalogCompress() override;
  std::string ChoosePlaylistFile(const std::string& suggested) override;
  void OpenSearchWindow() override;
  void HideSearchWindow() override;
  void ShowVisualSetup() override;
  void ShowSetup() override;
  void ShowMXDRVConfig() override;
  void SelectSkin() override;
  void OpenHelp(const std::string& path) override;
  void CloseMainWindow() override;
  void ApplyCompactMode() override;
  void ApplyMainSettings() override;
  void DisplayDisabledChanged() override;
  void ResetVisual() override;
  void OutputChanged() override;
  void ReloadSkin() override;
  void OpenConverterWindow() override;
  bool ConverterWindowOpen() const override;

  // IConverterSink: the file list's songs for the conversion window.
  bool IsOpen() const override { return ConverterWindowOpen(); }
  void Add(const TConvertEntry& entry) override;
  // The conversion window; null until it is first opened.
  TConvertWindow* ConvertWindow() { return converter_.get(); }

 protected:
  void paintEvent(QPaintEvent*) override;
  void showEvent(QShowEvent*) override;
  void hideEvent(QHideEvent*) override;
  void closeEvent(QCloseEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void keyReleaseEvent(QKeyEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  // The drawn parts' tool tips.
  bool event(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void wheelEvent(QWheelEvent*) override;
  void dragEnterEvent(QDragEnterEvent*) override;
  void dropEvent(QDropEvent*) override;
  void changeEvent(QEvent*) override;

 private:
  void Startup();
  void FirstShowing();
  void Shutdown();
  void ReflectionINILocate();
  void ReflectionMainSetting();
  void ReflectListFont();
  void ShowInformationText(const std::string& text);
  void RewriteTick();
  void SetRedrawInterval();
  // The state of the window's own parts, drawn again where it changed.
  TMainScreenState PartsState() const;
  void RefreshParts();
  void ShowDownloadPanel();
  void StartConvertDrag(const TConvertEntry& entry);
  void PlaceFileList();
  void SetCompactWindow();
  void KeyEvent(QKeyEvent* event, bool down);
  void FunctionBarPress(QMouseEvent* event, const QPoint& p);
  void CompactStripPress(QMouseEvent* event, const QPoint& p);
  void PanelPress(QMouseEvent* event, const QPoint& p);
  void OpenParam(const std::string& path);
  void Splash(const std::string& line);
  void FillMenu(QMenu& menu, const TPopupMenu& items);

  TMainOptions options_;
  TQtUiHost host_;
  std::unique_ptr<TMainWindowFlags> flags_;
  std::unique_ptr<TSingleInstanceServer> instance_;
  TFileListView* listView_ = nullptr;  // owned by the window holding it
  std::unique_ptr<TFloatingFileWindow> floating_;
  std::unique_ptr<TSplashWindow> splash_;
  std::unique_ptr<TToolTipWindow> toolTip_;
  std::unique_ptr<TNetFindWindow> netFind_;  // created on first use
  // The core: settings, driver layer, play control, file list and catalog.
  std::unique_ptr<TPlayerSession> session_;
  std::unique_ptr<TConvertWindow> converter_;  // created on first use
  std::unique_ptr<TKeyDef> keyDef_;
  std::unique_ptr<TMainCommands> commands_;
  std::unique_ptr<TKeyHandler> keys_;
  QTimer* rewriteTimer_ = nullptr;
  QTimer* informationTimer_ = nullptr;
  QTimer* nextTimer_ = nullptr;
  QTimer* fileGridTimer_ = nullptr;
  QTimer* dragTimer_ = nullptr;

  std::unique_ptr<TMainDisplay> display_;  // null until the skin is loaded
  TPictureBlit blit_;
  TDownloadPanelState download_;
  int32_t dragRow_ = -1;  // the list row a drag would carry
  std::string paramFilename_;
  std::string title_;       // UTF-8, escapes removed
  std::string titleCp932_;  // as the song holds it
  int escapeMode_ = 0;
  int32_t lengthMs_ = -1;  // the song's length, read when it starts
  // The track rows' labels depend on the driver alone: read once per driver.
  mutable DriverMode labelsMode_ = dmUnknown;
  mutable std::vector<TImages::TTrackLabel> trackLabels_;
  std::string message_;
  int seekPixel_ = 0;
  int pressedCompactButton_ = -1;
  bool terminated_ = false;
  int exitStatus_ = 0;
  std::string missingArguments_;  // told once the window shows
  bool closing_ = false;
  bool bootShowing_ = false;
  bool active_ = true;
  bool shutDown_ = false;
  // Mouse work in progress.
  enum class TDrag { None, Title, Resize, Volume, Tempo, Seek } drag_ = TDrag::None;
  Qt::MouseButton dragButton_ = Qt::NoButton;
  QPoint dragGlobal_;
  QRect dragRect_;
  bool titleMoved_ = false;
};

}  // namespace hibiki::app
