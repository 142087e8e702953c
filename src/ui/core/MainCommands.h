// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dispatcher of the numbered commands: one Execute for keys, the function
// bar, the title bar, the panels and the popup menus, with its guards (closing,
// a play request or a modal dialog in progress, the window hidden). What only a
// window can do (menus, dialogs, side windows, redrawing) goes to
// IMainWindowCommands; everything else is done here.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/CommandNumbers.h"

namespace hibiki {

class IUiHost;
class TCurrentFiles;
class TKeyDef;
class TMainFileCtl;
class TMainPlayer;
class TPlayerWindowFlags;

class IMainWindowCommands {
 public:
  virtual ~IMainWindowCommands() = default;
  // Popup menus 206, 208, 209, 212, 213, 500 and the network menu 804.
  virtual void ShowPopupMenu(int32_t /*command*/) {}
  virtual void OpenKeySetup() {}
  // Modal windows (the dispatcher holds ModalDialogOpen around each).
  virtual void ShowAbout() {}
  virtual void ShowCatalogCompress() {}
  // Asks where to save a playlist, starting at suggested (UTF-8); "" when cancelled.
  virtual std::string ChoosePlaylistFile(const std::string& /*suggested*/) { return {}; }
  virtual void SelectSkin() {}
  virtual void ShowMXDRVConfig() {}
  virtual void ShowSetup() {}
  virtual void ShowVisualSetup() {}
  // Side windows.
  virtual void OpenConverterWindow() {}
  virtual void OpenSearchWindow() {}
  virtual void HideSearchWindow() {}
  virtual bool ConverterWindowOpen() const { return false; }
  // Help file (UTF-8 path).
  virtual void OpenHelp(const std::string& /*path*/) {}
  virtual void ReloadSkin() {}
  virtual void CloseMainWindow() {}
  // The compact settings changed: apply compact or full mode.
  virtual void ApplyCompactMode() {}
  // Main settings changed by the setup dialog (priority, list font, layout).
  virtual void ApplyMainSettings() {}
  // Redraws after a command.
  virtual void DisplayDisabledChanged() {}
  virtual void ResetVisual() {}
  virtual void OutputChanged() {}
};

class TMainCommands {
 public:
  static constexpr const char* kHelpMissingText = "Hibiki.html が見つかりませんでした。";
  static constexpr const char* kPlaylistSavedText = "プレイリストを保存しました: ";
  static constexpr const char* kNoLocalListText =
      "ドライブ上とSoundlake内ではプレイリストを保存できません。";
  static constexpr const char* kRateCaption = "周波数変更ダイアログ";
  static constexpr const char* kRatePrompt = "変更する周波数を入力して下さい。";
  static constexpr const char* kRateTooLowText =
      "入力された周波数が異常です。2400Hz以上で指定して下さい。";
  static constexpr const char* kRateAbove96kText =
      "96kHzを超える再生はJACKドライバを使う以外に方法は無いような気がします…";
  static constexpr const char* kPathMissingText = "%1 が存在しません。";
  static constexpr const char* kDspNotEnabledText =
      "DSPプラグインをロードするように設定されていません。\n"
      "Setupウィンドウから起動時に読み込むように設定してください。";
  static constexpr const char* kDspNotInstalledText = "DSPプラグインがインストールされていません。";

  TMainCommands(IUiHost& host, TPlayerWindowFlags& window, TMainPlayer& player, TMainFileCtl& list,
                TCurrentFiles& files, IMainWindowCommands& ui);

  // Whether the program is closing (the application title is "RAVAdozo").
  void SetClosing(bool closing) { closing_ = closing; }
  bool Closing() const { return closing_; }
  // The folder of the help pages (the install folder) and the desktop's locale
  // name, which chooses the page's language.
  void SetHelpFolder(std::string folder, std::string locale) {
    helpFolder_ = std::move(folder);
    helpLocale_ = std::move(locale);
  }

  // Whether commands run now.
  bool Accepting() const;
  // Runs one command through the command table; false when a guard held it off
  // or the number is not a command. A command whose feature is not built shows
  // why on the information line instead.
  bool Execute(int32_t number);
  bool Execute(Cmd command);
  // Execute of an entry's number; an index outside the table does nothing.
  bool ExecuteEntry(const TKeyDef& table, int32_t index);

  // The MXDRV choice: mode -1, both MXDRV adapters released, the MXDRVg setting.

 private:
  struct TAction {
    Cmd Command;
    void (*Run)(TMainCommands&, Cmd);
  };
  static const std::vector<TAction>& Actions();

  template <typename F>
  void Modal(F&& body);
  void CopyFileText(Cmd command);
  void ExecuteCursorRow();
  // Saves the file list's songs as an M3U8 playlist under the name the window asks for.
  void SaveListAsPlaylist();
  void SendToConverter(bool all, bool next);
  void MoveDefaultPath();
  void SetRate(int32_t rate);
  void RateDialog();
  void SetDevice(int32_t kind);
  void ShowHelp();
  void SetupDspPlugin();

  IUiHost& host_;
  TPlayerWindowFlags& window_;
  TMainPlayer& player_;
  TMainFileCtl& list_;
  TCurrentFiles& files_;
  IMainWindowCommands& ui_;
  bool closing_ = false;
  std::string helpFolder_;
  std::string helpLocale_;
};

}  // namespace hibiki
