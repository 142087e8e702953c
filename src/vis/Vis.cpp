// SPDX-License-Identifier: GPL-3.0-or-later
#include "vis/Vis.h"

#include <algorithm>
#include <string>

#include "engine/output/OutputLockGuard.h"
#include "engine/spectrum/SndEff.h"
#include "vis/SnapshotUpdate.h"
#include "vis/VisAreas.h"

namespace hibiki {

namespace {

// Takes snapshots from the render thread, picks the one due now and paints it into four area
// pictures that are then copied to the screen and window. Update moves to the next ring slot under
// lock_ and fills it outside the lock. Select copies the stamped slot nearest the wanted time into
// shown_, and the drawing code reads that copy only. Init must come before the first useful
// Update, because an empty ring makes Update return at once. Reset paints the backgrounds straight
// away but leaves the full repaint to the next Draw that is not suppressed.
constexpr uint32_t kSelectLimitMs = 10000;

TPicture CutOut(const TPicture& from, const TRect& rect) {
  TPicture part(rect.Width(), rect.Height());
  part.CopyFrom(from, rect, 0, 0);
  return part;
}

}  // namespace

// The canvas, the source and the spectrum engine are kept by reference or pointer and not owned,
// so they must outlive the calls that use them.
TVis::TVis(IVisCanvas& canvas, IVisSource& source, TSndEff* sndEff, uint32_t sonarSeed)
    : canvas_(canvas), source_(source), sndEff_(sndEff), sonar_(sonarSeed) {
  // The transform is made here, on the UI thread, not by the render thread's
  // first spectrum.
  if (sndEff_ != nullptr) sndEff_->PrepareTransform();
}

TVis::~TVis() = default;

// Only the four values that Update and FeedSpectrum need are copied under the lock. settings_ and
// colours_ need no lock, since the UI thread alone uses them.
void TVis::ApplySettings(const TVisSettings& settings, const TVisColours& colours) {
  settings_ = settings;
  colours_ = colours;
  std::lock_guard guard(lock_);
  renderSettings_ = {settings.EffectUse, settings.VisualMode, settings.SpeanaMode,
                     settings.WaveZeroAjust};
}

void TVis::Init(int fps) {
  // 30 frames per second give 241 slots. Zero or less counts as 1 and gives 9, so after Init the
  // previous slot and the slot being written are never the same.
  const size_t n = static_cast<size_t>(std::max(fps, 1)) * 8 + 1;
  {
    // The render thread writes its slot outside the visualiser's lock, but always
    // under the output lock: holding it keeps the ring still while it is replaced.
    OutputLockGuard output;
    std::lock_guard guard(lock_);
    ring_.assign(n, TVisual{});
    // Stamp 0 marks a slot without a snapshot, and Select passes over it.
    stamps_.assign(n, 0);
    writePos_ = 0;
    readPos_ = kNoSlot;  // nothing shown yet
    // The old pointer led into the replaced ring; while it is null, KeyOn and KeyOff do nothing.
    written_ = nullptr;
  }
  Reset();
}

// Takes the locks in the same order as Init. Afterwards Update returns early on the empty ring and
// Select finds nothing, until Init makes a new ring.
void TVis::FreeBuffers() {
  OutputLockGuard output;
  std::lock_guard guard(lock_);
  ring_.clear();
  ring_.shrink_to_fit();
  stamps_.clear();
  written_ = nullptr;
}

// The colour tables come first because ResetAreas hands them to the keyboard view through its
// context.
void TVis::Reset() {
  tables_.Build(colours_);
  resetRequest_ = true;
  canvas_.RedrawWindowBackground();
  ResetAreas();
}

void TVis::ResetAreas() {
  const TPicture& background = canvas_.Background();
  // The cut-outs stay as they are, so that an area can be put back to its bare background later;
  // the views draw on the copies below.
  spectrumBackground_ = CutOut(background, kSpectrumArea);
  meterBackground_ = CutOut(background, kMeterArea);
  panelBackground_ = CutOut(background, kPanelArea);
  spectrumArea_ = spectrumBackground_;
  meterArea_ = meterBackground_;
  panelArea_ = panelBackground_;
  spectrum_.Restart(0, 0);
  meters_.Restart(0, 0);

  trackArea_.CopyFrom(canvas_.TrackBackground(), trackArea_.Bounds(), 0, 0);
  const auto context = KeyboardContext();
  keyboard_.Reset(context);
  // DrawTrackText skips characters equal to the line's last text, so the old texts must be
  // forgotten before the blanks are drawn.
  canvas_.ForgetTrackText();
  const std::string blanks(TKeyboardView::kTextColumns, ' ');
  for (int line = 0; line < 16; ++line)
    canvas_.DrawTrackText(trackArea_, 72, TKeyboardView::kBandHeight * (line / 2) + 8 * (line % 2),
                          line, blanks, colours_.InfoText);

  Publish(spectrumArea_, kSpectrumArea);
  Publish(meterArea_, kMeterArea);
  Publish(panelArea_, kPanelArea);
  Publish(trackArea_, kTrackArea);
}

TKeyboardView::TDrawContext TVis::KeyboardContext() {
  return {trackArea_, canvas_.TrackBackground(), settings_, colours_, tables_, canvas_};
}

void TVis::Publish(TPicture& area, const TRect& where) {
  canvas_.Screen().CopyFrom(area, area.Bounds(), where.Left, where.Top);
  canvas_.CopyToWindow(where);
}

// ---- Render thread ----

void TVis::Update(uint32_t timeMs, int32_t driverMode, bool idle, bool suppressed, int fftThinning,
                  const int16_t* block, size_t capacity, size_t firstFrame, size_t frameCount) {
  TVisual* previous = nullptr;
  TRenderSettings settings;
  {
    std::lock_guard guard(lock_);
    if (ring_.empty()) return;
    // The position moves on under the lock, so from here Select skips the new slot and may choose
    // the previous one. The last slot is followed by slot 0.
    previous = &ring_[writePos_];
    writePos_ = (writePos_ + 1) % ring_.size();
    stamps_[writePos_] = timeMs;
    written_ = &ring_[writePos_];
    settings = renderSettings_;
  }
  TVisual& next = *written_;
  // The slot may still hold a snapshot from one turn of the ring ago, so the carry-over has to run
  // before the sources and the analysis write their parts.
  CarryOverSnapshot(*previous, next, idle);
  source_.GetSongInfo(next);
  // The song information is filled in even when suppressed, because Draw shows the status digits
  // in that case too.
  if (suppressed) return;

  if (!idle) {
    source_.GetTrackInfo(next);
    if (settings.effectUse && sndEff_ != nullptr)
      sndEff_->Analyze(fftThinning, next, frameCount, firstFrame, capacity, block);
  }
  // This part also runs when idle, unlike the track reading and the analysis above.
  if (settings.effectUse) {
    const auto mode = static_cast<TSpeanaMode>(settings.speanaMode);
    UpdateBandPeaks(next, mode == TSpeanaMode::Bar);
    if (mode == TSpeanaMode::Wave)
      ComputeWaveColumns(next, block, capacity, firstFrame, frameCount, settings.waveZeroAdjust);
    DecayTrackMeters(next);
    if (settings.visualMode == static_cast<int32_t>(TVisualMode::Sonar))
      UpdateSonarHistory(next, driverMode);
  }
}

// The flag is copied under the lock and the samples are fed after its release, so Select on the UI
// thread does not wait for the feeding.
void TVis::FeedSpectrum(const int16_t* block, size_t capacity, size_t firstFrame,
                        size_t frameCount) {
  bool effectUse = false;
  {
    std::lock_guard guard(lock_);
    effectUse = renderSettings_.effectUse;
  }
  if (effectUse && sndEff_ != nullptr) sndEff_->Feed(block, capacity, firstFrame, frameCount);
}

// Writes into the slot of the current Update without the lock, which works because Select skips
// that slot. Channels outside the track range are ignored.
void TVis::KeyOn(int channel, int velocity) {
  if (written_ == nullptr || channel < 0 || channel >= TVisual::kTracks) return;
  written_->TrackMeter[static_cast<size_t>(channel)].Value = KeyOnLevel(velocity);
}

void TVis::KeyOff(int channel) {
  if (written_ == nullptr || channel < 0 || channel >= TVisual::kTracks) return;
  written_->TrackMeter[static_cast<size_t>(channel)].Value = 0;
  written_->Pitch[static_cast<size_t>(channel)] = 0;
}

// ---- UI thread ----

bool TVis::Select(uint32_t timeMs) {
  std::lock_guard guard(lock_);
  // A snapshot must lie closer than twice the latency, capped at 10000 ms: a latency of 200 gives
  // 400, one of 6000 gives 10000. With latency 0 the limit is 0 and nothing is chosen.
  const int64_t limit =
      std::min<int64_t>(2 * int64_t{std::max(settings_.LatencyMs, 0)}, kSelectLimitMs);
  size_t best = ring_.size();
  int64_t bestDistance = limit;
  for (size_t i = 0; i < ring_.size(); ++i) {
    // The slot at writePos_ may still be changing, so a snapshot can be chosen only after the next
    // Update has moved on.
    if (stamps_[i] == 0 || i == writePos_) continue;
    // The stamps are unsigned, so the difference is taken in 64 bits: 100 against 300 gives 200
    // instead of a wrapped value.
    const int64_t distance = std::abs(int64_t{stamps_[i]} - int64_t{timeMs});
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  if (best == ring_.size() || best == readPos_) return false;
  readPos_ = best;
  // Copied with the lock held, so the render thread cannot move on to this slot before the copy is
  // complete.
  shown_ = ring_[best];
  return true;
}

void TVis::Draw(bool suppress) {
  DrawStatus();
  if (suppress) return;
  if (resetRequest_) DrawResetRequest();
  if (!tables_.Built) tables_.Build(colours_);
  if (settings_.EffectUse) {
    DrawSpectrum();
    DrawPanel();
    DrawMeters();
  }
  DrawTrackView();
}

// The part is clipped to both pictures, because their sizes differ: with a background 283 wide and
// an area 282 wide, column 282 is dropped.
void TVis::TrackBackgroundChanged(const TRect& part) {
  const TPicture& background = canvas_.TrackBackground();
  const TRect r = ClipTo(part, std::min(trackArea_.Width(), background.Width()),
                         std::min(trackArea_.Height(), background.Height()));
  if (!r.Empty()) trackArea_.CopyFrom(background, r, r.Left, r.Top);
}

void TVis::DrawStatus() {
  // status_ runs from 0 to 15: time and counter are shown on every fourth call, tempo and loops on
  // every sixteenth.
  if (status_ % 4 == 0) {
    canvas_.ShowTime(shown_.PlayTime);
    canvas_.ShowCounter(shown_.Position2);
  }
  if (status_ % 16 == 0) {
    canvas_.ShowTempo(shown_.Tempo);
    canvas_.ShowLoops(shown_.LoopCount);
    if (source_.DisplayDisabled()) {
      spectrumArea_ = spectrumBackground_;
      meterArea_ = meterBackground_;
      panelArea_ = panelBackground_;
      trackArea_.CopyFrom(canvas_.TrackBackground(), trackArea_.Bounds(), 0, 0);
      Publish(spectrumArea_, kSpectrumArea);
      Publish(meterArea_, kMeterArea);
      Publish(panelArea_, kPanelArea);
      Publish(trackArea_, kTrackArea);
    }
  }
  status_ = (status_ + 1) % 16;
}

// Bars are drawn by their changes only, so a full repaint needs two passes. The views first count
// as drawn at zero and get full values, which changes every step. Then they count as full while
// shown_ is emptied, so the drawing that follows in Draw changes the steps back.
void TVis::DrawResetRequest() {
  resetRequest_ = false;
  canvas_.RefreshModeLabels();
  {
    std::lock_guard guard(lock_);
    // Snapshots from before the reset lose their stamps, so Select finds nothing until new ones
    // arrive.
    std::fill(stamps_.begin(), stamps_.end(), 0u);
  }
  meters_.Restart(0, 0);
  spectrum_.Restart(0, 0);
  shown_.Pitch.fill(0);
  shown_.TrackMeter.fill({kTrackMeterTop, kTrackMeterTop, 0, 0});
  shown_.Band.fill({255, 255, 0, 0});
  for (auto& channel : shown_.Channels) channel = TVisualChannel{};
  if (settings_.EffectUse) {
    DrawSpectrum();
    DrawPanel();
    DrawMeters();
  }
  meters_.Restart(kTrackMeterTop, kTrackMeterTop);
  spectrum_.Restart(255, 255);
  shown_.TrackMeter.fill({});
  shown_.Band.fill({});
}

void TVis::DrawSpectrum() {
  spectrum_.Draw(spectrumArea_, spectrumBackground_, shown_, settings_, colours_, tables_);
  Publish(spectrumArea_, kSpectrumArea);
}

void TVis::DrawPanel() {
  DrawPanelGlyphs(
      panelArea_, panelBackground_, shown_, canvas_.PanpotGlyphs(),
      [this](int track) { return source_.IsMuted(track); }, colours_.ParaText);
  // The numbers go onto the screen picture, not into panelArea_, so the panel has to be copied
  // there first or it would cover them.
  canvas_.Screen().CopyFrom(panelArea_, panelArea_.Bounds(), kPanelArea.Left, kPanelArea.Top);
  for (int t = 0; t < TVisual::kTracks; ++t) {
    const auto& channel = shown_.Channels[static_cast<size_t>(t)];
    const int x = kPanelArea.Left + kTrackColumnPitch * t;
    // The panel begins at y 260: voices stand at 276 and key codes at 284, and 8-pixel text then
    // ends at the panel's lower edge, 292.
    canvas_.DrawSmallText(x, kPanelArea.Top + 16, std::to_string(channel.Voice), colours_.ParaText);
    canvas_.DrawSmallText(x, kPanelArea.Top + 24, std::to_string(channel.KeyCode),
                          colours_.ParaText);
  }
  canvas_.CopyToWindow(kPanelArea);
}

void TVis::DrawMeters() {
  meters_.Draw(meterArea_, shown_, tables_);
  Publish(meterArea_, kMeterArea);
}

// Modes other than Keyboard and Sonar draw nothing here. Without GradEnabled the view is still
// drawn, but this method does not publish the track area.
void TVis::DrawTrackView() {
  if (settings_.VisualMode == static_cast<int32_t>(TVisualMode::Keyboard)) {
    keyboard_.Draw(KeyboardContext(), shown_);
    if (settings_.GradEnabled) Publish(trackArea_, kTrackArea);
  } else if (settings_.VisualMode == static_cast<int32_t>(TVisualMode::Sonar)) {
    sonar_.Draw(trackArea_, shown_, settings_);
    if (settings_.GradEnabled) Publish(trackArea_, kTrackArea);
  }
}

}  // namespace hibiki
