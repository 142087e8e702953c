// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the visualiser's update gets the song and track state and the mutes.
// TDriverLayerVisSource asks the sound driver layer; tests script their own.

#include "records/Visual.h"

namespace hibiki {

class IVisSource {
 public:
  virtual ~IVisSource() = default;
  // Render thread, output lock held.
  virtual void GetSongInfo(TVisual& visual) = 0;
  virtual void GetTrackInfo(TVisual& visual) = 0;
  // UI thread.
  virtual bool IsMuted(int track) = 0;
  // UI thread: the display-disabled flag.
  virtual bool DisplayDisabled() = 0;
};

class TDriverLayerVisSource final : public IVisSource {
 public:
  void GetSongInfo(TVisual& visual) override;
  void GetTrackInfo(TVisual& visual) override;
  bool IsMuted(int track) override;
  bool DisplayDisabled() override;
};

}  // namespace hibiki
