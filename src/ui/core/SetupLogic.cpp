// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/SetupLogic.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "engine/driver/SndDrv.h"
#include "util/SimpleDialog.h"
#include "util/Texts.h"
#include "util/UiHost.h"

namespace hibiki {
namespace {

// A decimal number filling the whole text (blanks around it allowed), else the default.
int32_t NumberOr(const std::string& text, int32_t fallback) {
  std::string_view s(text);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  // std::from_chars takes a minus sign but no plus sign, so "+5" reads as 5 only because the plus
  // is dropped first.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars stops at the first character it can't use, so the end must be checked as well:
  // "12a" gives the default, not 12. A number too large for 32 bits, such as "3000000000", gives
  // the default too.
  if (s.empty() || error != std::errc() || end != s.data() + s.size()) return fallback;
  return value;
}

// Only A to Z are folded, and other bytes must match exactly: "/PCM" equals "/pcm", but "/pcm/"
// with its trailing separator is a different folder.
bool SameFolder(const std::string& a, const std::string& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// What Ok stores for a text NumberOr can't read. A loop text of "abc" counts as 1 and so passes
// the range check without a warning, while a readable "0" is refused.
constexpr int32_t kLoopUnreadable = 1, kDelayUnreadable = 500, kBufferUnreadable = 8192;
constexpr int32_t kSongLengthUnreadable = 90, kFadeLengthUnreadable = 5;

}  // namespace

// ---- Sample folder list ----

std::optional<std::string> TSampleFolderList::Add(const std::string& folder) {
  // Fullness is tested before the duplicate search, so on a full list even a folder already listed
  // gets the full message and the selection doesn't move.
  if (Full()) return kFullText;
  for (size_t i = 0; i < Folders.size(); ++i) {
    if (SameFolder(Folders[i], folder)) {
      Selected = static_cast<int32_t>(i);
      return kDuplicateText;
    }
  }
  Folders.push_back(folder);
  Selected = static_cast<int32_t>(Folders.size()) - 1;
  return std::nullopt;
}

std::string TSampleFolderList::DeleteQuestion() const {
  // Selected may be -1, which must not reach the index; the question then names an empty folder.
  const std::string folder =
      DeleteEnabled() ? Folders[static_cast<size_t>(Selected)] : std::string();
  return TrArgs("FMP及びPMD用PCMファイルフォルダ...\n%1\nを削除してもよろしいですか？", {folder});
}

void TSampleFolderList::DeleteSelected() {
  if (!DeleteEnabled()) return;
  Folders.erase(Folders.begin() + Selected);
  // With -1, Delete, Up and Down stay disabled until another entry is selected, so a second call
  // deletes nothing.
  Selected = -1;
}

void TSampleFolderList::MoveUp() {
  if (!UpEnabled()) return;
  // The selection follows the moved folder: with entry 2 selected, entries 2 and 1 change places
  // and Selected becomes 1, so repeated calls carry the same folder to the top.
  std::swap(Folders[static_cast<size_t>(Selected)], Folders[static_cast<size_t>(Selected - 1)]);
  --Selected;
}

void TSampleFolderList::MoveDown() {
  if (!DownEnabled()) return;
  std::swap(Folders[static_cast<size_t>(Selected)], Folders[static_cast<size_t>(Selected + 1)]);
  ++Selected;
}

// Selected is a public field, so both ends are checked here. The delete and move methods rely on
// this test before they index Folders.
bool TSampleFolderList::DeleteEnabled() const {
  return Selected >= 0 && static_cast<size_t>(Selected) < Folders.size();
}
bool TSampleFolderList::UpEnabled() const {
  return Folders.size() > 1 && DeleteEnabled() && Selected > 0;
}
bool TSampleFolderList::DownEnabled() const {
  return Folders.size() > 1 && DeleteEnabled() &&
         static_cast<size_t>(Selected) + 1 < Folders.size();
}

// ---- The dialog ----

namespace {

// The settings the dialog shows and stores just as they are (no range to keep,
// no text to read): one list for both directions. copy(shown, setting).
template <class Values, class Copy>
void PlainFields(Values& v, Copy copy) {
  // Open copies from setting to shown and Ok from shown to setting, so a pair added here is both
  // loaded and stored. Values is a template parameter because Ok passes const values. A setting
  // that needs clamping or conversion belongs in Open and Ok instead.
  auto& sys = MainINI.SystemConfig;
  copy(v.SplashScreen, sys.SplashScreen);
  copy(v.Language, sys.Language);
  copy(v.ServiceURL, sys.SoundlakeServiceURL);
  copy(v.OutputName, sys.DSoundDevice);
  copy(v.UseESC, MainINI.TitleText.UseESC);
  copy(v.UseAnk2to1byte, MainINI.TitleText.UseAnk2to1byte);
  copy(v.TitleFontName, MainINI.TitleText.FontName);
  copy(v.LoudnessNormalize, sys.LoudnessNormalize);
  copy(v.FMCalc55k, FMPMDINI.FMCalc55k);
  copy(v.Interpolation, FMPMDINI.Interpolation);
  copy(v.PPSUse, FMPMDINI.PPSUse);
  copy(v.RhythmWithSSGEffect, FMPMDINI.RhythmWithSSGEffect);
  copy(v.PMD86PCMMode, FMPMDINI.PMD86PCMMode);
  copy(v.ADPCMPPZ8Emulate, FMPMDINI.ADPCMPPZ8Emulate);
  copy(v.StartFolder, MainINI.CurrentPath.drv);
  copy(v.CatalogFolder, sys.CatalogFilePath);
  copy(v.WaveLocalFolder, MainINI.ExtendConvert.WaveLocalPath);
  copy(v.WaveLocalEqualMDXFolder, MainINI.ExtendConvert.WaveLocalEqualMDXFolder);
  copy(v.WaveNetworkFolder, MainINI.ExtendConvert.WaveNetworkPath);
  copy(v.DefaultFolder, MainINI.ExtendConvert.DefPath);
  copy(v.YM2608Folder, FMPMDINI.PCMYM2608Path);
  copy(v.EnabledID666Length, SPCINI.EnabledID666Length);
  copy(v.DSPOptAnalog, SPCINI.DSPOpt_Analog);
  copy(v.DSPOptNoEcho, SPCINI.DSPOpt_NoEcho);
  copy(v.DSPOptOldADPCM, SPCINI.DSPOpt_OldADPCMDecompress);
  copy(v.DSPOptSurround, SPCINI.DSPOpt_SurroundSound);
  copy(v.DSPOptReverseStereo, SPCINI.DSPOpt_ReverseStereo);
}

}  // namespace

TSetupLogic::TSetupLogic(IUiHost& host, std::string settingsFile)
    : host_(host), settingsFile_(std::move(settingsFile)) {}

TSetupValues TSetupLogic::Open() {
  // Written before any control can change a setting, so the file holds the state from before the
  // dialog. An empty file name turns saving off.
  if (!settingsFile_.empty()) SaveSettings(settingsFile_);
  // Cancel restores these copies: it undoes the dialog's changes (the list font's
  // included) even when the file could not be written, and leaves the rest alone.
  savedMain_ = MainINI;
  savedFont_ = ListFontINI;
  savedFmpmd_ = FMPMDINI;
  savedSpc_ = SPCINI;

  const auto& sys = MainINI.SystemConfig;
  TSetupValues v;
  // Ok and Cancel store the page as they get it, so it is limited here: a stored 9 opens the last
  // page, 5.
  v.Page = std::clamp<int32_t>(sys.SetupLastPage, 0, static_cast<int32_t>(kPageNames.size()) - 1);
  PlainFields(v, [](auto& shown, const auto& setting) { shown = setting; });
  v.BufferSizeText = std::to_string(sys.SoundlakeBufferSize);
  // The division drops the remainder: 500 and 550 both show item 4, and Ok turns item 4 back into
  // 500. A stored 50 would give -1 and is raised to item 0.
  v.DelayItem = std::clamp<int32_t>(sys.DSoundSafeTime / 100 - 1, 0, 9);
  v.PriorityItem =
      std::clamp<int32_t>(sys.MainPriorityLevel, 0, static_cast<int32_t>(kPriorities.size()) - 1);
  v.LoopText = std::to_string(sys.LoopMax);
  const int32_t volumes[5] = {FMPMDINI.VolFM, FMPMDINI.VolSSG, FMPMDINI.VolRhythm,
                              FMPMDINI.VolADPCM, FMPMDINI.VolPPZ};
  // Sliders run opposite to volumes: volume 200 sits at position 55, which VolumeLabel shows as
  // -200. Ok applies the same subtraction to get 200 back.
  for (size_t i = 0; i < 5; ++i) v.VolumeSliders[i] = 255 - std::clamp<int32_t>(volumes[i], 0, 255);
  v.DLLProgressLoad = FMPMDINI.DLLProgressLoad;
  v.LoadInitADPCM = FMPMDINI.LoadInitADPCM;
  // Empty slots are skipped, so the list has no gaps and its indexes need not match the slots of
  // the record.
  for (const std::string& folder : FMPMDINI.PCMFMPPMDPath)
    if (!folder.empty()) v.SampleFolders.Folders.push_back(folder);
  v.SpcIntMode =
      std::clamp<int32_t>(SPCINI.IntMode, 0, static_cast<int32_t>(kSpcIntModes.size()) - 1);
  v.DspPitch =
      std::clamp<int32_t>(SPCINI.DSPPitch, 0, static_cast<int32_t>(kDspPitches.size()) - 1);
  v.SongLengthText = std::to_string(SPCINI.DefaultSongLenSec);
  v.FadeLengthText = std::to_string(SPCINI.DefaultFadeoutLenSec);
  // Copied after the clamps and conversions, so a setting corrected while loading doesn't count as
  // a user change in Changed.
  opened_ = v;
  return v;
}

// Blocks visible ASCII characters other than digits and the minus sign, which would otherwise fall
// in the first range. Control characters such as backspace, the blank and characters above 126
// pass, so Ok still has to check the text.
bool TSetupLogic::LoopKeyPasses(char32_t c) {
  if (c == U'-') return true;
  return !((c >= 33 && c <= 47) || (c >= 58 && c <= 126));
}

bool TSetupLogic::Ok(const TSetupValues& v) {
  auto& sys = MainINI.SystemConfig;
  const int32_t loops = NumberOr(v.LoopText, kLoopUnreadable);
  // Both checks come before the first assignment, so a refused OK leaves the settings untouched. A
  // typed "-3" passes the key filter and is stopped here.
  if (loops < 1 || loops > 99) {
    host_.ShowMessage(kLoopWarning, kMessageCaption);
    return false;
  }
  const int32_t delay = (std::clamp<int32_t>(v.DelayItem, 0, 9) + 1) * 100;
  if (delay / 100 * 100 < 100 || delay / 100 * 100 > 1000) {
    host_.ShowMessage(kDelayWarning, kMessageCaption);
    return false;
  }
  // Compares with the old delay, so it must run before DSoundSafeTime is overwritten below.
  if (delay != sys.DSoundSafeTime) host_.ShowMessage(kRestartText, kMessageCaption);

  sys.SoundlakeBufferSize = NumberOr(v.BufferSizeText, kBufferUnreadable);
  // Must be taken before PlainFields, which overwrites DSoundDevice and would make the two names
  // equal.
  const bool outputChanged = v.OutputName != sys.DSoundDevice;
  PlainFields(v, [](const auto& shown, auto& setting) { setting = shown; });
  // Called only once the new output name is in the settings.
  if (outputChanged) sdStreamOutputChanged();
  sys.DSoundSafeTime = delay;
  sys.MainPriorityLevel =
      std::clamp<int32_t>(v.PriorityItem, 0, static_cast<int32_t>(kPriorities.size()) - 1);
  sys.LoopMax = loops;
  // Same order as the volumes array in Open; the slider index is all that ties a slider to its
  // setting.
  int32_t* volumes[5] = {&FMPMDINI.VolFM, &FMPMDINI.VolSSG, &FMPMDINI.VolRhythm, &FMPMDINI.VolADPCM,
                         &FMPMDINI.VolPPZ};
  for (size_t i = 0; i < 5; ++i)
    *volumes[i] = 255 - std::clamp<int32_t>(v.VolumeSliders[i], 0, 255);
  // Clearing every slot first keeps removed folders from surviving: going from five folders to
  // three would otherwise leave the old names in slots 3 and 4.
  FMPMDINI.PCMFMPPMDPath.fill(std::string());
  for (size_t i = 0; i < v.SampleFolders.Folders.size() && i < TSampleFolderList::kMax; ++i)
    FMPMDINI.PCMFMPPMDPath[i] = v.SampleFolders.Folders[i];
  SPCINI.IntMode =
      std::clamp<int32_t>(v.SpcIntMode, 0, static_cast<int32_t>(kSpcIntModes.size()) - 1);
  SPCINI.DSPPitch =
      std::clamp<int32_t>(v.DspPitch, 0, static_cast<int32_t>(kDspPitches.size()) - 1);
  // The records hold lengths from 0 up: a negative length typed in counts as 0.
  SPCINI.DefaultSongLenSec = std::max(0, NumberOr(v.SongLengthText, kSongLengthUnreadable));
  SPCINI.DefaultFadeoutLenSec = std::max(0, NumberOr(v.FadeLengthText, kFadeLengthUnreadable));
  sys.SetupLastPage = v.Page;
  return true;
}

// Texts are compared as typed, so "02" in place of "2" counts as a change. The list font is not
// among the control values, so its name and size are compared with the copy kept by Open.
bool TSetupLogic::Changed(const TSetupValues& shown) const {
  TSetupValues values = shown;
  values.Page = opened_.Page;  // turning to another page changes nothing
  return !(values == opened_) || ListFontINI.Name != savedFont_.Name ||
         ListFontINI.Size != savedFont_.Size;
}

bool TSetupLogic::Cancel(int32_t page, const TSetupValues& shown) {
  // The question is asked only when something changed; an untouched dialog closes at once.
  if (Changed(shown) &&
      host_.AskConfirmation(kCancelQuestion, kMessageCaption, false) != Confirm::Yes)
    return false;
  MainINI = savedMain_;
  ListFontINI = savedFont_;
  FMPMDINI = savedFmpmd_;
  SPCINI = savedSpc_;
  // Has to follow the restore, which would put the old page number back.
  MainINI.SystemConfig.SetupLastPage = page;
  return true;
}

// Ok and Cancel change only the records in memory, so this must run after them for the file to
// receive the result.
void TSetupLogic::Closed() {
  if (!settingsFile_.empty()) SaveSettings(settingsFile_);
}

}  // namespace hibiki
