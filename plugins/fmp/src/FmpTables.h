// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The number tables of the FMP driver.

#include <array>
#include <cstdint>

namespace hibiki::fmp::tables {

// F-numbers of C..B at any block.
inline constexpr std::array<uint16_t, 12> kFnum = {0x026A, 0x028F, 0x02B6, 0x02DF, 0x030B, 0x0339,
                                                   0x036A, 0x039E, 0x03D5, 0x0410, 0x044E, 0x048F};
// SSG tone periods of C..B at octave 0.
inline constexpr std::array<uint16_t, 12> kSsgPeriod = {
    0x0EE8, 0x0E12, 0x0D48, 0x0C89, 0x0BD5, 0x0B2B, 0x0A8A, 0x09F3, 0x0964, 0x08DD, 0x085E, 0x07E6};
// PPZ8 pitch of C..B at octave 4 (0x8000 = the sample's own rate).
inline constexpr std::array<uint32_t, 12> kPpzPitch = {
    0x8000, 0x87A6, 0x8FB3, 0x9838, 0xA146, 0xAADE, 0xB4FF, 0xBFCC, 0xCB34, 0xD747, 0xE418, 0xF1A5};
// ADPCM delta-N offsets, row (octave - 3) mod 4.
inline constexpr std::array<std::array<uint16_t, 12>, 4> kAdpcmDelta = {{
    {0xDB22, 0xDD53, 0xDFA6, 0xE21C, 0xE4B7, 0xE777, 0xEA65, 0xED7F, 0xF0C8, 0xF443, 0xF7F4,
     0xFBDC},
    {0x0000, 0x0463, 0x0909, 0x0DF6, 0x132D, 0x1864, 0x1E8A, 0x24BD, 0x2B4E, 0x3244, 0x39A3,
     0x4173},
    {0x49BA, 0x527E, 0x5BC8, 0x65A0, 0x700D, 0x7B19, 0x86CC, 0x9336, 0xA057, 0xAE42, 0xBD01,
     0xCCA2},
    {0xC8B4, 0xC9CC, 0xCAF5, 0xCC30, 0xCD7E, 0xCEDF, 0xD056, 0xD1E3, 0xD387, 0xD544, 0xD71C,
     0xD911},
}};
// Carrier slots (bit k = register slot k) by algorithm.
inline constexpr std::array<uint8_t, 8> kCarriers = {0x8, 0x8, 0x8, 0x8, 0xC, 0xE, 0xE, 0xF};
// FM volume by table (command 0x69).
inline constexpr std::array<uint8_t, 16> kFmVolume = {64, 59, 56, 52, 48, 42, 40, 37,
                                                      34, 32, 29, 26, 24, 21, 18, 16};
// Channel 3 per-operator F-number registers (high, low) for operators 1..4.
inline constexpr std::array<std::array<uint16_t, 2>, 4> kCh3Freq = {
    {{0xAD, 0xA9}, {0xAE, 0xAA}, {0xAC, 0xA8}, {0xA6, 0xA2}}};
// Register slot of operators 1..4 (slots are in register order 1, 3, 2, 4).
inline constexpr std::array<int, 4> kSlotOfOperator = {0, 2, 1, 3};

}  // namespace hibiki::fmp::tables
