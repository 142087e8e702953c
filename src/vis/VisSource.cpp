// SPDX-License-Identifier: GPL-3.0-or-later
#include "vis/VisSource.h"

#include "engine/driver/SndDrv.h"

namespace hibiki {

// Passes each request straight to the sound driver layer and keeps no state, so the calling
// threads named in the interface apply unchanged.
void TDriverLayerVisSource::GetSongInfo(TVisual& visual) { sdGetSongInfo(visual); }
void TDriverLayerVisSource::GetTrackInfo(TVisual& visual) { sdGetTrackInfo(visual); }
bool TDriverLayerVisSource::IsMuted(int track) { return sdGetMute(track); }
bool TDriverLayerVisSource::DisplayDisabled() { return sdGetDisplayDisabled(); }

}  // namespace hibiki
