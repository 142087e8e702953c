// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/VisSetupLogic.h"

#include <algorithm>
#include <cstdio>

#include "util/SimpleDialog.h"
#include "util/Texts.h"
#include "util/UiHost.h"

namespace hibiki {
namespace {

// A frame count not in the list shows the fallback item. Ok then stores that item's count, which
// differs from the old one, so it reports a restart even without an edit.
int32_t FrameItemOf(int32_t frames) {
  const auto& choices = TVisSetupLogic::kFrameChoices;
  const auto it = std::find(choices.begin(), choices.end(), frames);
  return it == choices.end() ? TVisSetupLogic::kFallbackFrameItem
                             : static_cast<int32_t>(it - choices.begin());
}

}  // namespace

TVisSetupLogic::TVisSetupLogic(IUiHost& host, std::string settingsFile)
    : host_(host), settingsFile_(std::move(settingsFile)) {}

TVisSetupValues TVisSetupLogic::Open() {
  if (!settingsFile_.empty()) SaveSettings(settingsFile_);
  // Cancel restores this copy: it undoes the dialog's edits even when the file
  // could not be written, and never touches the other sections.
  saved_ = VisINI;
  const auto& g = VisINI.VisGlobal;
  TVisSetupValues v;
  v.Page = std::clamp<int32_t>(g.SetupLastPage, 0, static_cast<int32_t>(kPageNames.size()) - 1);
  v.AlreadyRefresh = g.AlreadyRefresh;
  v.EffectUse = g.EffectUse;
  v.GradEnabled = g.GradEnabled;
  v.FrameItem = FrameItemOf(g.AnalyzeFrame);
  // The setting counts from 1 and the list from 0: a stored 1 shows item 0, and Ok adds the 1
  // back.
  v.FftItem = std::clamp<int32_t>(g.AnalyzeFFT - 1, 0, kFftChoices - 1);
  v.UseFadeout = VisINI.VisKeyboard.UseFadeout;
  v.Draw9to16trk = VisINI.VisKeyboard.Draw9to16trk;
  v.RealKeys = VisINI.VisKeyboard.RealKeys;
  v.WaveAntialias = VisINI.VisSpeana.WaveAntialias;
  v.WaveZeroAjust = VisINI.VisSpeana.WaveZeroAjust;
  v.BarDoubleSide = VisINI.VisSpeana.BarDoubleSide;
  v.LineAntialias = VisINI.VisSpeana.LineAntialias;
  v.SonarAntialias = VisINI.VisSonar.Antialias;
  // Keeps the low 24 bits, three colour bytes, so a stored -1 shows as FFFFFF.
  v.BaseColour = static_cast<uint32_t>(VisINI.VisSonar.BaseColor) & 0xFFFFFFu;
  v.Morph = std::clamp<int32_t>(VisINI.VisSonar.BaseColorMorph, 0, kMorphMax);
  return v;
}

// Changes only the values passed in; VisINI keeps its state until Ok, so Cancel can still drop the
// defaults.
void TVisSetupLogic::KeyboardDefaults(TVisSetupValues& values) {
  values.UseFadeout = true;
  values.Draw9to16trk = false;
  values.RealKeys = false;
}

void TVisSetupLogic::SonarDefaults(TVisSetupValues& values) {
  values.SonarAntialias = true;
  values.BaseColour = kSonarDefaultColour;
  values.Morph = kSonarDefaultMorph;
}

// The low byte as two hex digits: 10 becomes "0A".
std::string TVisSetupLogic::MorphLabel(int32_t morph) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(morph & 0xFF));
  return TrArgs("カラーモーフィング ($%1)", {hex});
}

std::string TVisSetupLogic::BaseColourLabel(uint32_t colour) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(colour));
  return TrArgs("ベースカラー ($%1)", {hex});
}

// Builds one colour per cell, shifting each of the three colour bytes by its own random draw. With
// a morph of 40, a draw of 5 shifts a byte by 5 - 20 = -15.
std::vector<uint32_t> TVisSetupLogic::TestStrip(uint32_t baseColour, int32_t morph,
                                                const std::function<int32_t(int32_t)>& random) {
  morph = std::clamp<int32_t>(morph, 0, kMorphMax);
  std::vector<uint32_t> cells(static_cast<size_t>(kStripWidth / kStripCellWidth));
  for (uint32_t& cell : cells) {
    uint32_t colour = 0;
    for (int shift : {16, 8, 0}) {
      int32_t byte = static_cast<int32_t>((baseColour >> shift) & 0xFFu);
      // With a morph of 0, random is not called and every cell keeps the base colour.
      if (morph > 0) byte += random(morph) - morph / 2;
      // Without the clamp a byte leaving 0 to 255 would spill into its neighbours: 250 + 19 = 269
      // becomes 255.
      colour |= static_cast<uint32_t>(std::clamp(byte, 0, 255)) << shift;
    }
    cell = colour;
  }
  return cells;
}

bool TVisSetupLogic::Ok(const TVisSetupValues& v) {
  auto& g = VisINI.VisGlobal;
  // Clamped before the cast, since an item of -1 would become a huge index and make at() throw.
  const int32_t frames = kFrameChoices.at(static_cast<size_t>(
      std::clamp<int32_t>(v.FrameItem, 0, static_cast<int32_t>(kFrameChoices.size()) - 1)));
  const int32_t fft = std::clamp<int32_t>(v.FftItem, 0, kFftChoices - 1) + 1;
  // Compared before the assignments below, which would make old and new equal. The result also
  // goes back to the caller.
  const bool restart = frames != g.AnalyzeFrame || fft != g.AnalyzeFFT;
  if (restart) host_.ShowMessage(kRestartText, kMessageCaption);
  g.SetupLastPage = v.Page;
  g.AlreadyRefresh = v.AlreadyRefresh;
  g.EffectUse = v.EffectUse;
  g.GradEnabled = v.GradEnabled;
  g.AnalyzeFrame = frames;
  g.AnalyzeFFT = fft;
  VisINI.VisKeyboard.UseFadeout = v.UseFadeout;
  VisINI.VisKeyboard.Draw9to16trk = v.Draw9to16trk;
  VisINI.VisKeyboard.RealKeys = v.RealKeys;
  VisINI.VisSpeana.WaveAntialias = v.WaveAntialias;
  VisINI.VisSpeana.WaveZeroAjust = v.WaveZeroAjust;
  VisINI.VisSpeana.BarDoubleSide = v.BarDoubleSide;
  VisINI.VisSpeana.LineAntialias = v.LineAntialias;
  VisINI.VisSonar.Antialias = v.SonarAntialias;
  // Masked as in Open, so bits above the three colour bytes never reach the setting.
  VisINI.VisSonar.BaseColor = static_cast<int32_t>(v.BaseColour & 0xFFFFFFu);
  VisINI.VisSonar.BaseColorMorph = std::clamp<int32_t>(v.Morph, 0, kMorphMax);
  return restart;
}

void TVisSetupLogic::Cancel(int32_t page) {
  // Puts back the whole record copied by Open, so Open must have run first. The page is set
  // afterwards because the copy holds the old one.
  VisINI = saved_;
  VisINI.VisGlobal.SetupLastPage = page;
}

}  // namespace hibiki
