// SPDX-License-Identifier: GPL-3.0-or-later
// A small MML compiler for MDX songs.
//
// Source layout (one statement per line, ';' starts a comment):
//   #title "text"            song title (UTF-8 or CP932 bytes, written as they stand)
//   #pcmfile "name.pdx"      PDX bank of the ADPCM tracks
//   @n = { 44 numbers }      FM voice n: four operator rows in the order M1 C1 M2 C2, each
//                            AR D1R D2R RR D1L TL KS MUL DT1 DT2 AMS-EN, then CON FL SLOTMASK
//   A..H P Q..W  commands    track lines; several letters share one line ("AB cde")
// Track commands:
//   c d e f g a b [+#-] [len][.]   notes;  r rest;  n<sample>[,len] a sample by number
//   l<len> o<oct> < >             default length, octave, octave down/up
//   t<bpm> @t<timerB>             tempo as quarter notes per minute / as the timer-B value
//   @<voice> v<0..15> @v<0..127> ( )   voice, volume, fine volume (127 loudest), softer/louder
//   p<0..3> q<1..8> @q<ticks> D<detune> k<ticks>   pan, gate, gate by ticks, detune, key-on delay
//   & tie (no key-off before the next note);  c_d portamento from c to d over c's length
//   [ ... / ... ]<n>               repeat n times, '/' leaves on the last pass
//   L                              loop point (the track plays on from here at its end)
//   MP<w>,<quarter period>,<depth> MPON MPOF   pitch LFO (depth in 1/16384 semitone)
//   MA<w>,<quarter period>,<depth> MAON MAOF   amplitude LFO (depth in TL steps)
//   MH<w>,<lfrq>,<pmd>,<amd>,<pms>,<ams>  MHON MHOF   OPM hardware LFO
//   MD<ticks>                      LFO delay after key-on
//   w<n>  noise (FM, register 0x0F)    F<0..4>  ADPCM rate 3.9 .. 15.6 kHz
//   y<reg>,<value>  S<track>  W        register write, sync send, sync wait
// Lengths: 1 = whole note (192 ticks), 4 = quarter (48), %n = n ticks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hibiki::mml {

struct CompileResult {
  bool ok = false;
  std::vector<uint8_t> mdx;
  std::string error;  // "line N: reason" when !ok
};

CompileResult CompileMml(const std::string& source);

// Timer-B value for a tempo in quarter notes per minute (48 ticks a quarter).
int TimerBForBpm(double bpm);

}  // namespace hibiki::mml
