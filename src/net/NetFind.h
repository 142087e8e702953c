// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The online search window's logic: the search list (built once from the
// online catalog and kept in catalog.seek), the three terms, and the scan in
// slices of 256 entries on a UI-thread timer, so that typing and stopping stay
// possible during a search. The window (Qt) shows what INetFindView is told.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/NetFindList.h"

namespace hibiki {

class IUiHost;
class IUiTimer;
class TNetwork;

struct TNetFindHit {
  int32_t Index = 0;  // position in the search list
  std::string Folder;
  std::string Name;
  std::string Title;
};

// The search over a loaded list; names and titles lower-cased once beside it.
class TNetFindScan {
 public:
  // A new list; the terms stay, the scan starts at its first entry.
  void SetItems(std::vector<TFindData> items);
  size_t Count() const { return items_.size(); }
  size_t Position() const { return position_; }
  // Terms already normalised and lower-cased; empty terms match everything.
  void Start(const std::string& file, const std::string& title1, const std::string& title2);
  bool NoTerms() const { return terms_[0].empty() && terms_[1].empty() && terms_[2].empty(); }
  // Tests up to count more entries, appending the hits; true while entries remain.
  bool Step(size_t count, std::vector<TNetFindHit>& hits);

 private:
  std::vector<TFindData> items_;
  std::vector<std::string> lowerNames_;
  std::vector<std::string> lowerTitles_;
  std::string terms_[3];
  size_t position_ = 0;
};

class INetFindView {
 public:
  virtual ~INetFindView() = default;
  // The information line (UTF-8).
  virtual void ShowInformation(const std::string& text) = 0;
  virtual void ShowProgress(int32_t position, int32_t maximum) = 0;
  // The results changed: hits were added, or the list was cleared.
  virtual void ResultsChanged() = 0;
  // Whether a search runs ("検索中止" drawn enabled).
  virtual void RunningChanged(bool running) = 0;
};

class TNetFind {
 public:
  static constexpr int32_t kSliceItems = 256;
  static constexpr uint64_t kProgressIntervalMs = 100;
  static constexpr int32_t kMaxAutoFindSeconds = 5;
  static constexpr const char* kInitialisingText = "検索ウィンドウを初期化しています…";
  static constexpr const char* kStartedText = "検索を開始しました。";
  static constexpr const char* kNotConnectedText = "Soundlakeに接続できませんでした。";
  static constexpr const char* kNoListText = "検索リストの読み込みに失敗しました。";
  static constexpr const char* kEndedText = "検索が終了しました。";
  static constexpr const char* kStoppedText = "検索を中止しました。";
  static constexpr const char* kSearchingText = "検索しています… ";

  TNetFind(IUiHost& host, TNetwork& network, INetFindView& view);
  ~TNetFind();
  TNetFind(const TNetFind&) = delete;
  TNetFind& operator=(const TNetFind&) = delete;

  // Starts a search for the terms (code page 932; normalised and lower-cased
  // here). With PlayStop the playing song is stopped first.
  void StartSearch(const std::string& file, const std::string& title1, const std::string& title2);
  // Stops a running search ("検索を中止しました。"); false when none ran.
  bool Stop();
  bool Running() const { return running_; }
  // One slice of the search (the timer's tick; tests call it directly).
  void Tick();

  // Typing: the terms go into the settings, a running search stops, and with
  // AutoFind n > 0 a search starts n seconds after the last change.
  void TermsChanged(const std::string& file, const std::string& title1, const std::string& title2);

  const std::vector<TNetFindHit>& Hits() const { return hits_; }
  int32_t ItemCount() const { return static_cast<int32_t>(scan_.Count()); }
  bool ListLoaded() const { return loaded_; }
  // The virtual path that opens a hit: "#:\" + folder key + name.
  static std::string HitPath(const TNetFindHit& hit);

 private:
  void End(const std::string& text);
  bool EnsureList();
  void Report(const std::string& text, int32_t position, int32_t maximum, bool force);

  IUiHost& host_;
  TNetwork& network_;
  INetFindView& view_;
  std::unique_ptr<IUiTimer> timer_;
  std::unique_ptr<IUiTimer> autoTimer_;
  TNetFindScan scan_;
  bool loaded_ = false;
  std::vector<TNetFindHit> hits_;
  bool running_ = false;
  uint64_t lastReportMs_ = 0;
  std::string pending_[3];
};

}  // namespace hibiki
