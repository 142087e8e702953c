// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The song and sample-bank buffers the mxdrv library plays from: an MDX file
// checked and cut to its body (unpacked when LZX-packed), a PDX bank, each
// behind the header bytes the library expects.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace hibiki {

inline constexpr size_t kMdxBufferSize = 262144;
inline constexpr size_t kPdxBufferSize = 2097152;

struct TMdxSong {
  std::string title;            // up to 255 bytes of code-page-932 text
  std::vector<uint8_t> buffer;  // header bytes and body
};

// Reads an MDX file's bytes into a song buffer. On failure returns false with
// the reason (without the "MDXError." prefix) in error.
bool BuildMdxBuffer(std::span<const uint8_t> file, TMdxSong& song, std::string& error);

// A PDX bank (unpacked when LZX-packed) behind its header bytes; false with the
// reason when it cannot be unpacked or does not fit.
bool BuildPdxBuffer(std::span<const uint8_t> file, std::vector<uint8_t>& buffer,
                    std::string& error);

// Whether the mxdrv library refuses to play a song of this title (the sample
// songs made for the Kagura driver).
bool IsKaguraSampleTitle(const std::string& title);

}  // namespace hibiki
