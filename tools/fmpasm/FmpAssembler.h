// SPDX-License-Identifier: GPL-3.0-or-later
// Assembles a text listing into an FMP song (.OPI, .OVI, .OZI or PLAY6): the
// demo song and the driver's tests are written this way instead of in hex.
//
// A listing is lines of directives, labels and data; ';' starts a comment.
//   .layout opn|opna|ext|play6   header layout (default opna)
//   .version N                   the byte after "FMC" (default 0x07, 0x47, 0x67)
//   .bar N                       ticks per whole note (default 96)
//   .flags N                     header flags
//   .comment TEXT                one comment line (CR LF added); up to three and more
//   .pvi NAME  /  .ppz NAME      sample-bank names (8 bytes, no extension)
//   .voice b0 .. b24             an FM voice record (25 bytes), numbered from 0
//   .ssgenv SV AR DR SL SR RR    an SSG envelope table entry
//   .adpcm START END DELTA       an ADPCM table entry (words)
//   .part NAME START [LOOP]      part fm1..fm6, ssg1..ssg3, rhythm, adpcm, fmex1..fmex3
//   NAME:                        a label at the current byte of the song body
// Data tokens: hexadecimal bytes (30, 0x30), decimal with '#' (#24), notes
// o4c .. o4b with '+' or '-' (o4c+) and a length after ':' (o4c:18 = note
// 0x30 and a length byte, o4c alone = note at the default length), rests r:18
// and r; all numbers are hexadecimal unless written with '#'; words
// w(label) (absolute), rep(label) (the back distance of a 64 repeat end to
// its loop start) and brk(label) (the distance of a 65 break to the byte after
// its repeat end). Command names: tempo 62, vol 63, repeat 64, break 65, tie 66,
// gate 67, porta 68, voltab 69, voldown 6A, volup 6B, keydelay 6C, detune 6D,
// reg 6E, sync 6F, wait 70, tone 71, len 72, relvol 73, end 74, lfoswitch 75,
// lfop 76, lfoq 77, lfor 78, env 79, slur 7A, transpose 7B, pan 7C, fmop 7C.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hibiki::fmpasm {

// False with "line N: reason" in *error when the listing is wrong.
bool Assemble(const std::string& listing, std::vector<uint8_t>* song, std::string* error);

}  // namespace hibiki::fmpasm
