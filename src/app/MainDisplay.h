#pragma once
// The main window's skinned display: the skin, the image set composed from it and
// the visualiser drawing into the image set's screen. The window copies the
// title bar and the live areas (track view, spectrum, meters, panel, digits) of
// that screen into what it shows. UI thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "gfx/Images.h"
#include "gfx/Skin.h"
#include "vis/ImagesCanvas.h"
#include "vis/Vis.h"
#include "vis/VisSource.h"

namespace hibiki::app {

class TMainDisplay {
 public:
  TMainDisplay();
  ~TMainDisplay();
  TMainDisplay(const TMainDisplay&) = delete;
  TMainDisplay& operator=(const TMainDisplay&) = delete;

  // Loads the program archive and the skin from the install folder and composes
  // the pictures. An empty text: done; otherwise what was missing or damaged.
  std::string Load(const std::string& installFolder);
  bool Loaded() const { return loaded_; }

  // The visualiser, fed by the renderer once started (after the spectrum engine
  // exists); stopped before the spectrum engine goes.
  void StartVisualiser();
  void StopVisualiser();
  // Picks the snapshot heard now and draws it; false when no new frame was due
  // (nothing drawn).
  bool Tick(uint32_t nowMs, uint32_t latencyMs);

  // Lays the title bar and the live areas over the window's picture.
  void PaintOnto(TPicture& window, bool active) const;

 private:
  TCSkin skin_;
  TImages images_;
  TImagesVisCanvas canvas_;
  TDriverLayerVisSource source_;
  std::unique_ptr<TVis> vis_;
  bool loaded_ = false;
};

}  // namespace hibiki::app
