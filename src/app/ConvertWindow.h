// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The conversion window: the list of songs with their output names and tags,
// rendered one after the other into WAV, MP3, FLAC or Ogg Opus files. What it
// decides lives in the core (TConvertList, TSongConverter, Twaveenc, Tmp3enc);
// the window shows the list, takes drops, commands and menus, and runs the
// conversion as a modal state of the whole program.

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "convert/ConvertList.h"
#include "convert/Mp3Encoder.h"
#include "convert/WaveEnc.h"
#include "loudness/Loudness.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace hibiki {
class TPlayerWindowFlags;
}  // namespace hibiki

namespace hibiki::app {

// What the conversion needs from the main window.
struct TConvertHost {
  TPlayerWindowFlags* Flags = nullptr;
  // Enters (true) or leaves the run state of the main window: hidden, the
  // redraw stopped and the visualiser reset.
  std::function<void(bool running)> SetRunState;
  // Starts a song for the renderer (a resolved local path); false with the reason.
  std::function<bool(const std::string& path, std::string& reason)> StartSong;
  // Keeps the measured loudness of a whole song rendered at volume (normalised playback).
  std::function<void(const std::string& path, const std::string& titleCp932,
                     const std::optional<TLoudness>& loudness, int32_t volume)>
      StoreLoudness;
  // Plays an entry's song in the main window ("テスト再生").
  std::function<void(const std::string& path)> TestPlay;
  // Whether the file information knows the file as a song.
  std::function<bool(const std::string& path)> IsSong;
  // The display title (code page 932) of a dropped song.
  std::function<std::string(const std::string& path)> TitleOf;
  int32_t MainRate = 44100;
  // The skin's colours (0x00BBGGRR): panel and its labels, enabled and disabled,
  // the grid, its text and its selection.
  struct TColours {
    uint32_t Panel = 0xC0C0C0, Label = 0, DisabledLabel = 0x808080;
    uint32_t Grid = 0xFFFFFF, GridText = 0, Selection = 0x800000;
  } Colours;
  std::string AutoListPath;  // the list kept between runs of the program
};

// The answer of the existing-file dialog.
enum class TExistingAnswer { Overwrite, Skip, Abort };

class TConvertWindow final : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* kProcessedText = "Wave/MP3/Ogg Processed.";
  static constexpr const char* kNotStartedText = "エンコード開始処理がまだです…？";
  static constexpr const char* kNewListText =
      "リストを初期化してもよろしいですか？\n\n注意：デコード設定は継承されます。\nクリアするにはSE"
      "TUPから初期化を行ってください。";
  static constexpr const char* kEmptySaveText = "保存すべきMP3リストが空です。";

  explicit TConvertWindow(TConvertHost host, QWidget* parent = nullptr);
  // Saves the automatic list.
  ~TConvertWindow() override;

  TConvertList& List() { return list_; }
  const Tmp3enc& Mp3() const { return mp3_; }
  bool Converting() const { return converting_; }
  // Adds one song (a command of the main window, its drag, a drop).
  void AddSong(const std::string& path, const std::string& titleCp932);
  // Adds dropped local files, with the one summary of their errors.
  void AddDroppedFiles(const std::vector<std::string>& paths);
  // "Create": every entry, asking about existing outputs; "STOP" while running.
  void Create();
  // "１ファイルだけWave/MP3/Oggにする".
  void ConvertOne(int row);
  void Refresh();
  std::string InformationText() const;
  // The window rectangle into the settings ([WavesOut]), at shut-down.
  void StoreGeometry() const;

  // Replaces the dialogs (tests, and a window without a user).
  std::function<TExistingAnswer(int n, int count, const TencFile& entry)> askExisting;
  std::function<void(const std::string& text)> showMessage;
  std::function<bool(const std::string& text)> askConfirm;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void Message(const std::string& text);
  bool Confirm(const std::string& text);
  TExistingAnswer AskExisting(int n, int count, const TencFile& entry);
  void Run(const std::vector<size_t>& rows, bool askAboutExisting);
  void EnterRunState();
  void LeaveRunState();
  bool ConvertEntry(size_t index);
  void SetButtonsEnabled(bool enabled);
  void SetInformation(const std::string& text);
  int CurrentRow() const;
  void RowMenuItem(char key);
  void NewList();
  void LoadList();
  void SaveList();
  void SortMenu();
  void EditTag(int row);
  void ChangeOutput(int row);
  void RemoveRow(int row);
  void Setup();

  TConvertHost host_;
  TConvertList list_;
  Twaveenc renderer_;
  Tmp3enc mp3_;
  bool converting_ = false;
  std::string information_;
  QTableWidget* grid_ = nullptr;
  QLabel* info_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPushButton* create_ = nullptr;
  std::vector<QPushButton*> others_;
};

}  // namespace hibiki::app
