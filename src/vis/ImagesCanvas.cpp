// SPDX-License-Identifier: GPL-3.0-or-later
#include "vis/ImagesCanvas.h"

namespace hibiki {

// Gathers the visualiser's drawing colours from three skin sections into one flat record. SpeBG is
// the one taken from Win; the others come from Vis and VisKey, each assigned as it stands.
TVisColours VisColoursFromSkin(const TCSkin& skin) {
  TVisColours c;
  c.Bar0 = skin.Vis.Bar0;
  c.Bar1 = skin.Vis.Bar1;
  c.SpeScr = skin.Vis.SpeScr;
  c.SpeBG = skin.Win.SpeBG;
  c.Line0 = skin.Vis.Line0;
  c.Line1 = skin.Vis.Line1;
  c.ParaText = skin.Vis.ParaText;
  c.InfoText = skin.VisKey.InfoText;
  c.KeyFlat = skin.VisKey.Flat;
  c.KeySharp = skin.VisKey.Sharp;
  c.Key1to8 = skin.VisKey.C1to8;
  c.Key9to16 = skin.VisKey.C9to16;
  c.NoteAlpha = skin.VisKey.NoteAlpha;
  return c;
}

}  // namespace hibiki
