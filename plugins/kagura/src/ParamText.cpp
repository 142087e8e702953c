// SPDX-License-Identifier: GPL-3.0-or-later
#include "ParamText.h"

#include <cstdio>

namespace hibiki::kagura {
namespace {

// Formats one channel's state as two short status texts, the first with its settings and the
// second with its note, LFOs and state. Names are two characters wide to keep the columns aligned.
constexpr const char* kNoteNames[12] = {"c ", "c+", "d ", "d+", "e ", "f ",
                                        "f+", "g ", "g+", "a ", "a+", "b "};

std::string NoteText(int note) {
  if (note < 0) return "---- ";
  // note 0 is o0 d+
  const int semis = note + 3;  // from o0 c
  char buf[16];
  std::snprintf(buf, sizeof buf, "o%d%s", semis / 12, kNoteNames[semis % 12]);
  return buf;
}

}  // namespace

std::string ParamLine(const mdx::ChannelView& v, int channel, int line) {
  char buf[128];
  if (line == 0) {
    char vol[8];
    // Bit 7 marks the "@" form: 0x85 prints as "@5", 5 as "5".
    if (v.volume & 0x80)
      std::snprintf(vol, sizeof vol, "@%d", v.volume & 0x7F);
    else
      std::snprintf(vol, sizeof vol, "%d", v.volume);
    char gate[8];
    // Outside 1 to 8 the byte counts down from 256: 0xF0 prints as "@16", and the mask turns 0
    // into "@0".
    if (v.gate >= 1 && v.gate <= 8)
      std::snprintf(gate, sizeof gate, "%d", v.gate);
    else
      std::snprintf(gate, sizeof gate, "@%d", (256 - v.gate) & 0xFF);
    static constexpr char kPan[] = {'-', 'L', 'R', 'C'};
    std::snprintf(buf, sizeof buf, "@%-3d v%-4s q%-4s p%c D%+-6d k%d", v.voice, vol, gate,
                  kPan[v.pan & 3], v.detune, v.keyOnDelay);
  } else {
    // The first match wins, so an ended channel shows "end" even when muted.
    const char* state = v.ended ? "end" : v.muted ? "mute" : v.noteOn ? "on" : "";
    if (channel < 8) {
      std::snprintf(buf, sizeof buf, "%s KC%02X %s%s%s %s", NoteText(v.note).c_str(), v.keyCode,
                    v.pitchLfo ? "MP " : "", v.ampLfo ? "MA " : "", v.hardwareLfo ? "MH " : "",
                    state);
    } else {
      std::snprintf(buf, sizeof buf, "PCM %3d %s", v.note < 0 ? 0 : v.note, state);
    }
  }
  return buf;
}

}  // namespace hibiki::kagura
