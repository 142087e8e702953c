// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/NetFind.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/driver/SndDrv.h"
#include "net/Network.h"
#include "util/Cp932Text.h"
#include "util/Settings.h"
#include "util/Texts.h"
#include "util/UiHost.h"

namespace hibiki {
namespace {

// Searches the online catalog for up to three substrings, a slice per timer tick. StartSearch puts
// the terms through the same normalising and lower-casing as the titles, clears the hits and arms
// timer_. Tick then secures the network and the list, lets TNetFindScan test one slice, and either
// arms timer_ again or finishes through End. TermsChanged parks the raw terms in pending_ until
// autoTimer_ hands them to StartSearch. running_ tells Tick and Stop whether a search is open.
std::string Term(const std::string& text) { return LowerCaseCp932(NormalizeTitle(text)); }

}  // namespace

void TNetFindScan::SetItems(std::vector<TFindData> items) {
  items_ = std::move(items);
  lowerNames_.clear();
  lowerTitles_.clear();
  lowerNames_.reserve(items_.size());
  lowerTitles_.reserve(items_.size());
  for (const TFindData& item : items_) {
    // Both vectors share the index of items_; Step reads all three by position_.
    lowerNames_.push_back(LowerCaseCp932(item.Name));
    lowerTitles_.push_back(LowerCaseCp932(item.Title));
  }
  position_ = 0;
}

void TNetFindScan::Start(const std::string& file, const std::string& title1,
                         const std::string& title2) {
  terms_[0] = file;
  terms_[1] = title1;
  terms_[2] = title2;
  position_ = 0;
}

bool TNetFindScan::Step(size_t count, std::vector<TNetFindHit>& hits) {
  // Clipped to the list: 600 entries in slices of 256 end at 256, 512 and 600, and the third call
  // returns false.
  const size_t end = std::min(items_.size(), position_ + count);
  for (; position_ < end; ++position_) {
    if (!terms_[0].empty() && lowerNames_[position_].find(terms_[0]) == std::string::npos) continue;
    const std::string& title = lowerTitles_[position_];
    if (!terms_[1].empty() && title.find(terms_[1]) == std::string::npos) continue;
    if (!terms_[2].empty() && title.find(terms_[2]) == std::string::npos) continue;
    const TFindData& item = items_[position_];
    hits.push_back({static_cast<int32_t>(position_), item.Folder, item.Name, item.Title});
  }
  return position_ < items_.size();
}

TNetFind::TNetFind(IUiHost& host, TNetwork& network, INetFindView& view)
    : host_(host), network_(network), view_(view) {
  timer_ = host_.CreateTimer(1, true, [this] { Tick(); });
  autoTimer_ =
      host_.CreateTimer(1000, true, [this] { StartSearch(pending_[0], pending_[1], pending_[2]); });
}

TNetFind::~TNetFind() = default;

std::string TNetFind::HitPath(const TNetFindHit& hit) {
  // The root's key "\" stands for no folder at all.
  return "#:\\" + (hit.Folder == "\\" ? std::string() : hit.Folder) + hit.Name;
}

void TNetFind::Report(const std::string& text, int32_t position, int32_t maximum, bool force) {
  const uint64_t now = host_.NowMs();
  // Reports at 1000, 1050 and 1100 ms show the first and third; 50 is under the interval, 100 is
  // not.
  if (!force && now - lastReportMs_ < kProgressIntervalMs) return;
  lastReportMs_ = now;
  view_.ShowInformation(text);
  view_.ShowProgress(position, maximum);
}

void TNetFind::StartSearch(const std::string& file, const std::string& title1,
                           const std::string& title2) {
  // A search started by hand cancels the delayed one still waiting.
  autoTimer_->SetEnabled(false);
  if (MainINI.NetFind.PlayStop) sdStop();
  // The terms can be set before a list exists, since SetItems leaves them alone.
  scan_.Start(Term(file), Term(title1), Term(title2));
  view_.ShowInformation(kInitialisingText);
  hits_.clear();
  view_.ResultsChanged();
  running_ = true;
  lastReportMs_ = 0;
  timer_->SetInterval(1);
  timer_->SetEnabled(true);
  view_.RunningChanged(true);
  view_.ShowInformation(kStartedText);
}

bool TNetFind::Stop() {
  // Also drops a delayed search; if only that was waiting, the result is still false.
  autoTimer_->SetEnabled(false);
  if (!running_) return false;
  timer_->SetEnabled(false);
  End(kStoppedText);
  return true;
}

void TNetFind::End(const std::string& text) {
  // Cleared before the view is called, so a view asking Running() gets the new state.
  running_ = false;
  timer_->SetEnabled(false);
  view_.ShowProgress(0, 1);
  view_.ShowInformation(text);
  view_.ResultsChanged();
  view_.RunningChanged(false);
}

bool TNetFind::EnsureList() {
  if (loaded_) return true;
  const auto progress = [this](const std::string& text, int32_t position, int32_t maximum) {
    Report(text, position, maximum, false);
  };
  const std::string seek = network_.SeekFileName();
  std::vector<TFindData> items;
  bool ok = std::filesystem::exists(seek) && LoadFindList(seek, items, progress);
  if (!ok) {
    // Missing or damaged: made afresh from the online catalog.
    items = BuildFindList(network_.Catalog(), progress);
    // The result is not needed: the list is in memory, and without the file the next run builds it
    // again.
    SaveFindList(seek, items, progress);
    // Judged by the catalog's records, so a catalog without usable entries still gives a loaded,
    // empty list.
    ok = !network_.Catalog().Items().empty();
  }
  if (!ok) return false;
  scan_.SetItems(std::move(items));  // the terms of the starting search stay
  loaded_ = true;
  return true;
}

void TNetFind::Tick() {
  // Off until a slice leaves entries over; the paths that end the search need not stop it again.
  timer_->SetEnabled(false);
  if (!running_) return;
  if (!network_.EnsureReady()) {
    End(kNotConnectedText);
    return;
  }
  if (!EnsureList()) {
    End(kNoListText);
    return;
  }
  // Without this an empty search would hit the whole list, as Step skips empty terms.
  if (scan_.NoTerms()) {
    End(kEndedText);
    return;
  }
  const size_t before = hits_.size();
  const bool more = scan_.Step(kSliceItems, hits_);
  if (hits_.size() != before) view_.ResultsChanged();
  const auto count = static_cast<int32_t>(scan_.Count());
  // More entries remain only if count is at least 1, so the division holds: 256 of 1024 gives
  // "(25.00per)".
  if (more) {
    char text[32];
    std::snprintf(text, sizeof text, "(%2.2fper)",
                  100.0 * static_cast<double>(scan_.Position()) / count);
    Report(Tr(std::string(kSearchingText)) + text, static_cast<int32_t>(scan_.Position()), count,
           false);
    timer_->SetEnabled(true);
    return;
  }
  char text[64];
  std::snprintf(text, sizeof text, "Files:%d Hit:%d", count, static_cast<int32_t>(hits_.size()));
  End(std::string(kEndedText) + text);
}

void TNetFind::TermsChanged(const std::string& file, const std::string& title1,
                            const std::string& title2) {
  MainINI.NetFind.File = Cp932ToUtf8(file);
  MainINI.NetFind.Title1 = Cp932ToUtf8(title1);
  MainINI.NetFind.Title2 = Cp932ToUtf8(title2);
  // Also stops autoTimer_, so further typing restarts the delay from zero.
  Stop();
  // 9 becomes 5 and waits 5000 ms; a negative value becomes 0, which means no automatic search.
  const int32_t seconds = std::clamp(MainINI.NetFind.AutoFind, 0, kMaxAutoFindSeconds);
  if (seconds == 0) return;
  // Kept in code page 932, as StartSearch expects; only the settings hold UTF-8.
  pending_[0] = file;
  pending_[1] = title1;
  pending_[2] = title2;
  autoTimer_->SetInterval(static_cast<uint32_t>(seconds) * 1000);
  autoTimer_->SetEnabled(true);
}

}  // namespace hibiki
